#include "automation/AutomationDispatch.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QWidget>

#include <algorithm>

namespace vess {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// What an echo-hidden edit holds is a password: never given out.
bool isSecret(const QObject *object, const char *property)
{
    const auto *edit = qobject_cast<const QLineEdit *>(object);
    if (!edit || edit->echoMode() == QLineEdit::Normal)
        return false;
    const QByteArray name(property);
    return name == "text" || name == "displayText" || name == "selectedText";
}

bool carriesType(const QMetaProperty &p)
{
    if (p.isEnumType())
        return true;
    const QMetaType type = p.metaType();
    if (type.flags() & QMetaType::PointerToQObject)
        return true;
    switch (type.id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::QChar:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QVariant:
        return true;
    default:
        return false;
    }
}

QString setText(const QMetaEnum &e, int value)
{
    QStringList names;
    for (int i = 0; i < e.keyCount(); ++i) {
        const int bit = e.value(i);
        // Single bits only, so that combined keys do not repeat their parts.
        if (bit != 0 && (bit & (bit - 1)) == 0 && (value & bit) == bit)
            names << QString::fromLatin1(e.key(i));
    }
    return QLatin1Char('[') + names.join(QLatin1Char(',')) + QLatin1Char(']');
}

// What a listing shows for an object-valued property.
QString classText(const QObject *object)
{
    return object ? QStringLiteral("(%1)").arg(QString::fromLatin1(object->metaObject()->className()))
                  : QStringLiteral("(nil)");
}

// A text inside a quoted script argument: quotes are doubled.
QString quoted(const QString &text)
{
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString buttonName(int button)
{
    static const char *const names[] = {"mbLeft", "mbRight", "mbMiddle"};
    if (button < 0 || button > 2)
        throw DispatchError(DispatchCode::BadIndex, QStringLiteral("Mouse button %1 is not 0, 1 or 2").arg(button));
    return QString::fromLatin1(names[button]);
}

QVariant atIndex(const QObjectList &list, int index)
{
    if (index < 0 || index >= list.size())
        throw DispatchError(DispatchCode::BadIndex, QStringLiteral("Index %1 is outside the list").arg(index));
    return wrapped(list[index]);
}

QPointer<QWidget> &mainFormPointer()
{
    static QPointer<QWidget> form;
    return form;
}

} // namespace

QVariant wrapped(QObject *object)
{
    return object ? QVariant::fromValue(DispatchRef{object}) : QVariant();
}

// ---------------------------------------------------------------- object

TIObjectDispatch::TIObjectDispatch(QObject *object)
    : m_object(object)
{
    declare(1, QStringLiteral("ClassName"), 0, [this](const QVariantList &) { return QVariant(ClassName()); });
    declare(2, QStringLiteral("GetProperty"), 1, [this](const QVariantList &a) { return GetProperty(stringArg(a, 0)); });
    declare(3, QStringLiteral("GetObject"), 1, [this](const QVariantList &a) { return GetObject(stringArg(a, 0)); });
    declare(4, QStringLiteral("GetProperties"), 0, [this](const QVariantList &) { return QVariant(GetProperties()); });
    declare(5, QStringLiteral("GetObjects"), 0, [this](const QVariantList &) { return QVariant(GetObjects()); });
    declare(6, QStringLiteral("InheritsFrom"), 1,
            [this](const QVariantList &a) { return QVariant(InheritsFrom(stringArg(a, 0))); });
}

TIObjectDispatch::~TIObjectDispatch() = default;

QObject *TIObjectDispatch::object() const
{
    return m_object.data();
}

QObject *TIObjectDispatch::alive() const
{
    if (!m_object)
        throw DispatchError(DispatchCode::Exception, QStringLiteral("The object no longer exists"));
    return m_object.data();
}

void TIObjectDispatch::declare(int id, const QString &name, int params, Body body)
{
    auto same = std::find_if(m_members.begin(), m_members.end(), [id](const Member &m) { return m.id == id; });
    if (same != m_members.end())
        *same = Member{id, name, params, std::move(body)};
    else
        m_members.push_back(Member{id, name, params, std::move(body)});
}

const TIObjectDispatch::Member *TIObjectDispatch::memberById(int id) const
{
    for (const Member &m : m_members)
        if (m.id == id)
            return &m;
    return nullptr;
}

int TIObjectDispatch::intArg(const QVariantList &args, int position)
{
    bool ok = false;
    const int value = args.value(position).toInt(&ok);
    if (!ok)
        throw DispatchError(DispatchCode::TypeMismatch,
                            QStringLiteral("Argument %1 is not a whole number").arg(position + 1), position);
    return value;
}

QString TIObjectDispatch::stringArg(const QVariantList &args, int position)
{
    const QVariant v = args.value(position);
    if (!v.isValid() || !v.canConvert<QString>())
        throw DispatchError(DispatchCode::TypeMismatch, QStringLiteral("Argument %1 is not a text").arg(position + 1),
                            position);
    return v.toString();
}

int TIObjectDispatch::GetIDsOfNames(const QString &name) const
{
    const QObject *o = alive();
    const QMetaObject *meta = o->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (sameName(QString::fromLatin1(p.name()), name) && carriesType(p))
            return kFirstPropertyId + i;
    }
    const QObjectList owned = components();
    for (int i = 0; i < owned.size() && kFirstComponentId + i < kFirstPropertyId; ++i)
        if (!owned[i]->objectName().isEmpty() && sameName(owned[i]->objectName(), name))
            return kFirstComponentId + i;
    for (const Member &m : m_members)
        if (sameName(m.name, name))
            return m.id;
    throw DispatchError(DispatchCode::UnknownName, QStringLiteral("Unknown name %1").arg(name));
}

QVariant TIObjectDispatch::readProperty(int index) const
{
    QObject *o = alive();
    const QMetaProperty p = o->metaObject()->property(index);
    if (!p.isValid())
        throw DispatchError(DispatchCode::MemberNotFound, QStringLiteral("No property %1").arg(index));
    if (isSecret(o, p.name()))
        throw DispatchError(DispatchCode::Refused, QStringLiteral("The text of a password field is not given out"));
    const QVariant value = p.read(o);
    if (p.isEnumType()) {
        const QMetaEnum e = p.enumerator();
        const int raw = value.toInt();
        if (e.isFlag())
            return setText(e, raw);
        const char *key = e.valueToKey(raw);
        return key ? QVariant(QString::fromLatin1(key)) : QVariant(raw);
    }
    if (p.metaType().flags() & QMetaType::PointerToQObject)
        return wrapped(value.value<QObject *>());
    if (!carriesType(p))
        throw DispatchError(DispatchCode::NotImplemented,
                            QStringLiteral("Property %1 has a type automation does not carry")
                                .arg(QString::fromLatin1(p.name())));
    switch (p.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return value.toString();
    case QMetaType::Char:
        return value.toInt();
    default:
        return value;
    }
}

QVariant TIObjectDispatch::Invoke(int id, InvokeKind kind, const QVariantList &args)
{
    alive();
    if (kind == InvokeKind::Put)
        throw DispatchError(DispatchCode::Refused, QStringLiteral("Automation reads the program; it changes nothing"));
    try {
        if (id >= kFirstPropertyId) {
            if (!args.isEmpty())
                throw DispatchError(DispatchCode::BadParamCount, QStringLiteral("A property takes no arguments"));
            return readProperty(id - kFirstPropertyId);
        }
        if (id >= kFirstComponentId) {
            const QObjectList owned = components();
            const int index = id - kFirstComponentId;
            if (index >= owned.size())
                throw DispatchError(DispatchCode::MemberNotFound, QStringLiteral("No component %1").arg(index));
            if (!args.isEmpty())
                throw DispatchError(DispatchCode::BadParamCount, QStringLiteral("A component takes no arguments"));
            return wrapped(owned[index]);
        }
        const Member *m = memberById(id);
        if (!m)
            throw DispatchError(DispatchCode::MemberNotFound, QStringLiteral("No member %1").arg(id));
        if (args.size() != m->params)
            throw DispatchError(DispatchCode::BadParamCount,
                                QStringLiteral("%1 takes %2 arguments").arg(m->name).arg(m->params));
        return m->body(args);
    } catch (const DispatchError &) {
        throw;
    } catch (const std::exception &e) {
        throw DispatchError(DispatchCode::Exception,
                            dispatchClassName() + QStringLiteral(": ") + QString::fromLocal8Bit(e.what()));
    }
}

QVariant TIObjectDispatch::call(const QString &name, const QVariantList &args)
{
    return Invoke(GetIDsOfNames(name), InvokeKind::Method, args);
}

QString TIObjectDispatch::ClassName() const
{
    return QString::fromLatin1(alive()->metaObject()->className());
}

QVariant TIObjectDispatch::resolvePath(const QString &path)
{
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    const QString head = dot < 0 ? path : path.left(dot);
    const QVariant value = Invoke(GetIDsOfNames(head), InvokeKind::Get);
    if (dot < 0)
        return value;
    DispatchPtr next = dispatchOf(value);
    if (!next)
        throw DispatchError(DispatchCode::MemberNotFound, QStringLiteral("%1 is not an object").arg(head));
    return next->GetProperty(path.mid(dot + 1));
}

QVariant TIObjectDispatch::GetProperty(const QString &path)
{
    return resolvePath(path);
}

QVariant TIObjectDispatch::GetObject(const QString &path)
{
    return resolvePath(path);
}

QVariantList TIObjectDispatch::GetProperties()
{
    QObject *o = alive();
    QVariantList rows;
    const QMetaObject *meta = o->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (isSecret(o, p.name()))
            continue;
        QVariant value;
        if (p.metaType().flags() & QMetaType::PointerToQObject) {
            value = classText(p.read(o).value<QObject *>());
        } else if (carriesType(p)) {
            value = readProperty(i);
        } else {
            value = QStringLiteral("(%1)").arg(QString::fromLatin1(p.typeName()));
        }
        rows.append(QVariant(QVariantList{QString::fromLatin1(p.name()), value, p.metaType().id()}));
    }
    for (const Member &m : m_members) {
        if (m.id == 4 || m.id == 5)
            continue; // these two list the others
        QVariant value = QStringLiteral("(Arguments)");
        if (m.params == 0) {
            try {
                value = m.body({});
                if (value.canConvert<DispatchRef>())
                    value = QStringLiteral("(object)");
            } catch (const DispatchError &e) {
                value = QStringLiteral("(%1)").arg(e.message);
            }
        }
        rows.append(QVariant(QVariantList{m.name, value, -1}));
    }
    return rows;
}

QVariantList TIObjectDispatch::GetObjects()
{
    QObject *o = alive();
    QVariantList rows;
    const QMetaObject *meta = o->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (!(p.metaType().flags() & QMetaType::PointerToQObject))
            continue;
        rows.append(QVariant(
            QVariantList{QString::fromLatin1(p.name()), classText(p.read(o).value<QObject *>()), p.metaType().id()}));
    }
    return rows;
}

bool TIObjectDispatch::InheritsFrom(const QString &className) const
{
    for (const QMetaObject *m = alive()->metaObject(); m; m = m->superClass())
        if (sameName(QString::fromLatin1(m->className()), className))
            return true;
    return false;
}

// ---------------------------------------------------------------- component

TIComponentDispatch::TIComponentDispatch(QObject *object)
    : TIObjectDispatch(object)
{
    declare(7, QStringLiteral("Components"), 1, [this](const QVariantList &a) { return atIndex(components(), intArg(a, 0)); });
    declare(8, QStringLiteral("ComponentCount"), 0,
            [this](const QVariantList &) { return QVariant(int(components().size())); });
    declare(9, QStringLiteral("ComponentIndex"), 0, [this](const QVariantList &) {
        QObject *o = alive();
        const QObjectList siblings = o->parent()          ? o->parent()->children()
                                     : o->isWidgetType() ? TIApplicationDispatch(qApp).components()
                                                         : QObjectList{};
        return QVariant(int(siblings.indexOf(o)));
    });
    declare(10, QStringLiteral("DesignInfo"), 0, [](const QVariantList &) { return QVariant(0); });
    declare(11, QStringLiteral("Owner"), 0, [this](const QVariantList &) {
        QObject *o = alive();
        if (o->parent())
            return wrapped(o->parent());
        return o->isWidgetType() && o != qApp ? wrapped(qApp) : QVariant();
    });
    declare(12, QStringLiteral("FindComponent"), 1, [this](const QVariantList &a) {
        const QString name = stringArg(a, 0);
        for (QObject *c : components()) {
            if (c->objectName() == name)
                return wrapped(c);
            if (QObject *deeper = name.isEmpty() ? nullptr : c->findChild<QObject *>(name))
                return wrapped(deeper);
        }
        throw DispatchError(DispatchCode::UnknownName, QStringLiteral("No component named %1").arg(name));
    });
}

QObjectList TIComponentDispatch::components() const
{
    return alive()->children();
}

// ---------------------------------------------------------------- controls

TIControlDispatch::TIControlDispatch(QObject *object)
    : TIComponentDispatch(object)
{
    declare(13, QStringLiteral("Enabled"), 0, [this](const QVariantList &) { return QVariant(widget()->isEnabled()); });
    declare(14, QStringLiteral("Parent"), 0, [this](const QVariantList &) { return wrapped(widget()->parentWidget()); });
    declare(15, QStringLiteral("Text"), 0, [this](const QVariantList &) {
        for (const char *name : {"text", "plainText", "currentText", "title", "windowTitle"}) {
            const int index = widget()->metaObject()->indexOfProperty(name);
            if (index >= 0)
                return readProperty(index);
        }
        return QVariant(QString());
    });
    declare(16, QStringLiteral("GetClickCode"), 2,
            [this](const QVariantList &a) { return QVariant(GetClickCode(intArg(a, 0), intArg(a, 1))); });
}

QWidget *TIControlDispatch::widget() const
{
    return static_cast<QWidget *>(alive());
}

QString TIControlDispatch::plainClickCode(int button) const
{
    const QString mouse = buttonName(button);
    QWidget *w = widget();
    if (!w->objectName().isEmpty())
        return QStringLiteral("Click(%1, %2);").arg(quoted(w->objectName()), mouse);
    QObject *parent = w->parent();
    const QString parentName = parent ? parent->objectName() : QString();
    const int index = parent ? int(parent->children().indexOf(w)) : -1;
    return QStringLiteral("Click(GetComponent(%1).Components[%2], %3);").arg(quoted(parentName)).arg(index).arg(mouse);
}

QString TIControlDispatch::itemClickCode(int button, const QString &item) const
{
    buttonName(button); // refuses a button that does not exist
    return QStringLiteral("ItemClick(%1, %2);").arg(quoted(widget()->objectName()), quoted(item));
}

QString TIControlDispatch::GetClickCode(int button, int) const
{
    return plainClickCode(button);
}

TIWinControlDispatch::TIWinControlDispatch(QObject *object)
    : TIControlDispatch(object)
{
    auto controls = [this] {
        QObjectList list;
        for (QObject *c : widget()->children())
            if (c->isWidgetType() && !static_cast<QWidget *>(c)->isWindow())
                list.append(c);
        return list;
    };
    declare(17, QStringLiteral("Handle"), 0,
            [this](const QVariantList &) { return QVariant(qulonglong(widget()->internalWinId())); });
    declare(18, QStringLiteral("Controls"), 1, [=](const QVariantList &a) { return atIndex(controls(), intArg(a, 0)); });
    declare(19, QStringLiteral("ControlCount"), 0, [=](const QVariantList &) { return QVariant(int(controls().size())); });
    declare(20, QStringLiteral("Visible"), 0, [this](const QVariantList &) { return QVariant(widget()->isVisible()); });
    declare(21, QStringLiteral("ControlAtPos"), 2, [=](const QVariantList &a) {
        const QPoint at(intArg(a, 0), intArg(a, 1));
        const QObjectList list = controls();
        // The last child lies on top; disabled controls count as well.
        for (auto it = list.crbegin(); it != list.crend(); ++it) {
            auto *w = static_cast<QWidget *>(*it);
            if (!w->isHidden() && w->geometry().contains(at))
                return wrapped(w);
        }
        return QVariant();
    });
}

// ---------------------------------------------------------------- application

TIApplicationDispatch::TIApplicationDispatch(QObject *object)
    : TIComponentDispatch(object)
{
    declare(13, QStringLiteral("Handle"), 0, [](const QVariantList &) {
        QWidget *form = mainFormPointer().data();
        return QVariant(qulonglong(form ? form->internalWinId() : 0));
    });
    declare(14, QStringLiteral("MainForm"), 0, [](const QVariantList &) { return wrapped(mainFormPointer().data()); });
    declare(15, QStringLiteral("ExeName"), 0,
            [](const QVariantList &) { return QVariant(QCoreApplication::applicationFilePath()); });
    declare(16, QStringLiteral("GetDispFromHandle"), 1, [](const QVariantList &a) {
        bool ok = false;
        const qulonglong handle = a.value(0).toULongLong(&ok);
        QWidget *w = ok && handle != 0 ? QWidget::find(WId(handle)) : nullptr;
        if (!w)
            throw DispatchError(DispatchCode::ParamNotFound, QStringLiteral("No window of this program has that handle"));
        return wrapped(w);
    });
}

void TIApplicationDispatch::setMainForm(QWidget *form)
{
    mainFormPointer() = form;
}

QObjectList TIApplicationDispatch::components() const
{
    QObjectList list;
    for (QWidget *w : QApplication::topLevelWidgets())
        list.append(w);
    return list;
}

} // namespace vess
