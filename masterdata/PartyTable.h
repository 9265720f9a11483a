#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Customers (clienttable2) and suppliers (suppliertable2): two tables with the
// same twenty columns in a different physical order. Everything that differs
// between the two kinds is described here, so the records, lists, dialogs and
// pickers are written once.
enum class PartyKind { Customer, Supplier };

// A table and the column in it that holds a party's name, for the rename.
struct PartyNameColumn {
    QString table;
    QString column;
};

struct PartyTable {
    PartyKind kind;
    QString table;            // clienttable2, suppliertable2
    QString printTable;       // clienttable, suppliertable
    QString markTable;        // clientmark, suppliermark
    QString idColumn;         // clientid, suppid
    QString idPrefix;         // "cl_", "su_"
    QStringList columns;      // physical order, positions 0 to 19
    QStringList captions;     // the list grid's header, positions 0 to 19
    QList<PartyNameColumn> renamed; // the tables that follow a change of name

    int position(const QString &column) const; // -1 when the table has no such column
    QString regionColumn() const;  // customers: address; suppliers: addressing
    QString streetColumn() const;  // customers: addressing; suppliers: address
    // The columns a print copies, from grid cells 1 to 17: all but the id and
    // the balance.
    QStringList printColumns() const { return columns.mid(1, 17); }
};

const PartyTable &partyTable(PartyKind kind);

namespace party {

inline constexpr int kColumnCount = 20;

// The leading column: an identity that only holds the others at their places.
inline const QString leadingColumn = QStringLiteral("refno");

// Columns that hold numbers; all others hold text.
inline const QString creditDays = QStringLiteral("cash");
inline const QString creditLimit = QStringLiteral("honortotal");
inline const QString balance = QStringLiteral("ArrearCash");

} // namespace party

// One party as the list grid holds it: the text of every column, by position.
class PartyRow
{
public:
    explicit PartyRow(PartyKind kind = PartyKind::Customer);

    PartyKind kind() const { return m_kind; }
    const PartyTable &table() const { return partyTable(m_kind); }

    QString value(const QString &column) const;
    void setValue(const QString &column, const QString &text);

    QString cell(int position) const { return m_cells.value(position); }
    void setCell(int position, const QString &text);
    const QStringList &cells() const { return m_cells; }

    QString name() const { return value(QStringLiteral("name")); }
    QString id() const { return value(table().idColumn); }

    bool operator==(const PartyRow &) const = default;

private:
    PartyKind m_kind;
    QStringList m_cells;
};
