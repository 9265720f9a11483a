#pragma once

#include "PartyTable.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <optional>

class Database;
class QLineEdit;

// The add and modify dialogs of customers and suppliers: the contact fields
// with the query code kept in step with the name, the industry and region
// pickers on a double-click, Enter to the next field. The add dialog issues
// the new id; the modify dialog writes the party and renames it in the
// documents. Either hands its row back to the window that opened it.
class TPartyDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Add, Modify };

    // A modify dialog starts from the row the list window remembered.
    TPartyDialog(PartyKind kind, Mode mode, Database &db, const PartyRow &start, QWidget *parent);

    PartyKind kind() const { return m_kind; }
    Mode mode() const { return m_mode; }

    // The edit of a column; nullptr when the dialog has none for it.
    QLineEdit *field(const QString &column) const { return m_fields.value(column); }
    // The fields as typed, in a row of this kind.
    PartyRow typedRow() const;

    // The row saved by 保存 (the new party with its id, or the changed one);
    // nothing when the dialog was left without saving.
    const std::optional<PartyRow> &result() const { return m_result; }

    void bsSkinButton1Click(); // 保存
    void bsSkinButton2Click(); // 退出

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Runs the dialog modally through the modal runner and returns its row.
    static std::optional<PartyRow> run(TPartyDialog &dialog);

private:
    struct Field {
        QString caption;
        QString column;
    };
    QList<Field> fieldList() const;
    void build(const QList<Field> &fields);
    void nameChanged(const QString &name);
    void moveOnFrom(const QString &column);
    bool doubleClicked(const QString &column); // false: no picker there
    bool requiredFilled() const;
    bool numbersValid();
    void saveNew();
    void saveChanges();

    PartyKind m_kind;
    Mode m_mode;
    Database &m_db;
    PartyRow m_start;
    QHash<QString, QLineEdit *> m_fields;
    QList<QString> m_enterOrder;
    std::optional<PartyRow> m_result;
};

// "客户新增": a new customer for the customer list.
class Tclient2 : public TPartyDialog
{
    Q_OBJECT
public:
    explicit Tclient2(Database &db, QWidget *parent = nullptr);
    static std::optional<PartyRow> add(Database &db, QWidget *parent);
};

// The customer modify dialog; its caption is "客户新增" as well.
class Tmodifyclient : public TPartyDialog
{
    Q_OBJECT
public:
    Tmodifyclient(Database &db, const PartyRow &snapshot, QWidget *parent = nullptr);
    static std::optional<PartyRow> modify(Database &db, const PartyRow &snapshot, QWidget *parent);
};

// "添加供应商"
class Tsupplier2 : public TPartyDialog
{
    Q_OBJECT
public:
    explicit Tsupplier2(Database &db, QWidget *parent = nullptr);
    static std::optional<PartyRow> add(Database &db, QWidget *parent);
};

// "修改供应商"
class Tmodifysupplier : public TPartyDialog
{
    Q_OBJECT
public:
    Tmodifysupplier(Database &db, const PartyRow &snapshot, QWidget *parent = nullptr);
    static std::optional<PartyRow> modify(Database &db, const PartyRow &snapshot, QWidget *parent);
};
