#pragma once

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QWidget;

namespace vess {

// Why an automation call failed; each has its own error name on the bus.
enum class DispatchCode {
    MemberNotFound,
    UnknownName,
    BadIndex,
    ParamNotFound,
    BadParamCount,
    TypeMismatch,
    NotImplemented,
    Refused,
    Exception,
};

struct DispatchError : std::runtime_error
{
    DispatchError(DispatchCode code, const QString &message, int argument = -1)
        : std::runtime_error(message.toStdString()), code(code), message(message), argument(argument) {}
    DispatchCode code;
    QString message;
    int argument; // position of the argument that did not convert, else -1
};

// An object handed out by an automation call; empty when there is none.
// The pointer clears itself when the program deletes the object.
struct DispatchRef
{
    QPointer<QObject> object;
};

enum class InvokeKind { Get, Method, Put };

// Dispatch ids above this one are published properties; from 512 up to it,
// the components the object owns.
inline constexpr int kFirstPropertyId = 65535;
inline constexpr int kFirstComponentId = 512;

class TIObjectDispatch;
using DispatchPtr = std::unique_ptr<TIObjectDispatch>;

// Wraps one object of the program for an outside client: its published
// properties, the components it owns and the members its class declares.
// Everything reads; nothing here changes the program's state.
class TIObjectDispatch
{
public:
    explicit TIObjectDispatch(QObject *object);
    virtual ~TIObjectDispatch();

    QObject *object() const;
    // The name the class map knows this dispatch class by.
    virtual QString dispatchClassName() const { return QStringLiteral("TIObjectDispatch"); }

    int GetIDsOfNames(const QString &name) const;
    QVariant Invoke(int id, InvokeKind kind, const QVariantList &args = {});
    // Resolves the name and reads it (as a method or a get).
    QVariant call(const QString &name, const QVariantList &args = {});

    QString ClassName() const;
    QVariant GetProperty(const QString &path);
    QVariant GetObject(const QString &path);
    QVariantList GetProperties();
    QVariantList GetObjects();
    bool InheritsFrom(const QString &className) const;
    // The objects this one owns; components own their children.
    virtual QObjectList components() const { return {}; }

protected:
    using Body = std::function<QVariant(const QVariantList &)>;
    struct Member
    {
        int id;
        QString name;
        int params;
        Body body;
    };
    // Declares a member; a later one with the same id replaces the ancestor's.
    void declare(int id, const QString &name, int params, Body body);
    QObject *alive() const;

    // Converts an argument or raises a type mismatch naming its position.
    static int intArg(const QVariantList &args, int position);
    static QString stringArg(const QVariantList &args, int position);
    QVariant readProperty(int index) const;

private:
    const Member *memberById(int id) const;
    QVariant resolvePath(const QString &path);

    QPointer<QObject> m_object;
    std::vector<Member> m_members;
};

// Wraps an object through the class map (empty for none).
QVariant wrapped(QObject *object);
// The dispatch of a reference an automation call returned, made by the
// class map (AutomationClassMap.cpp).
DispatchPtr dispatchOf(const QVariant &value);

// Every QObject owns the objects it is parent of: those are its components.
class TIComponentDispatch : public TIObjectDispatch
{
public:
    explicit TIComponentDispatch(QObject *object);
    QString dispatchClassName() const override { return QStringLiteral("TIComponentDispatch"); }

    QObjectList components() const override;
};

class TIControlDispatch : public TIComponentDispatch
{
public:
    explicit TIControlDispatch(QObject *object);
    QString dispatchClassName() const override { return QStringLiteral("TIControlDispatch"); }

    // One script line that would click the control with the button 0
    // (left), 1 (right) or 2 (middle).
    virtual QString GetClickCode(int button, int flag) const;

protected:
    QWidget *widget() const;
    QString plainClickCode(int button) const;
    QString itemClickCode(int button, const QString &item) const;
};

class TIWinControlDispatch : public TIControlDispatch
{
public:
    explicit TIWinControlDispatch(QObject *object);
    QString dispatchClassName() const override { return QStringLiteral("TIWinControlDispatch"); }
};

// The program itself: its windows are its components.
class TIApplicationDispatch : public TIComponentDispatch
{
public:
    explicit TIApplicationDispatch(QObject *object);
    QString dispatchClassName() const override { return QStringLiteral("TIApplicationDispatch"); }
    // The window MainForm answers with; set once at start.
    static void setMainForm(QWidget *form);

    QObjectList components() const override;
};

class TICustomTabControlDispatch : public TIWinControlDispatch
{
public:
    explicit TICustomTabControlDispatch(QObject *object);
    QString dispatchClassName() const override { return QStringLiteral("TICustomTabControlDispatch"); }
    QString GetClickCode(int button, int flag) const override;
};

class TITabSetDispatch : public TIWinControlDispatch
{
public:
    explicit TITabSetDispatch(QObject *object);
    QString dispatchClassName() const override { return QStringLiteral("TITabSetDispatch"); }
    QString GetClickCode(int button, int flag) const override;
};

class TICustomTreeViewDispatch : public TIWinControlDispatch
{
public:
    explicit TICustomTreeViewDispatch(QObject *object);
    QString dispatchClassName() const override { return QStringLiteral("TICustomTreeViewDispatch"); }
    QString GetClickCode(int button, int flag) const override;
};

class TICustomListboxDispatch : public TIWinControlDispatch
{
public:
    explicit TICustomListboxDispatch(QObject *object);
    QString dispatchClassName() const override { return QStringLiteral("TICustomListboxDispatch"); }
    QString GetClickCode(int button, int flag) const override;
};

class TICustomGridDispatch : public TIWinControlDispatch
{
public:
    explicit TICustomGridDispatch(QObject *object);
    QString dispatchClassName() const override { return QStringLiteral("TICustomGridDispatch"); }
    QString GetClickCode(int button, int flag) const override;
};

class TIStringGridDispatch : public TICustomGridDispatch
{
public:
    explicit TIStringGridDispatch(QObject *object);
    QString dispatchClassName() const override { return QStringLiteral("TIStringGridDispatch"); }
};

} // namespace vess

Q_DECLARE_METATYPE(vess::DispatchRef)
