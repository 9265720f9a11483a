#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Column kinds of the catalogue. Quantities are integers; money and prices
// are floating point; dates and times of day have their own kinds.
enum class ColumnType { Text, Memo, Integer, Double, Date, Timestamp, Blob, AutoId };

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text;
    int length = 0;          // Text only; 0 means unbounded
    bool notNull = false;
    QString defaultValue;    // SQL literal, empty for none
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
    // A partial index over the rows meeting this condition; engines without
    // partial indexes index every row. Queries repeat the condition as written.
    QString where;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns; // fixed physical order
    QStringList primaryKey;
    QList<IndexDef> indexes;

    QStringList columnNames() const;
};

// The distinct keys of a large table's rows in a small table of their own,
// kept by triggers as rows are written and never emptied, with an index that
// finds the keys containing a text where the engine has one. A search for a
// text inside the large table finds its few keys here first and then seeks
// along the large table's own index for each. The columns are text columns of
// that table; a row whose first column is NULL has no key, and NULL in the
// others is kept as ''.
struct KeyTableDef {
    QString name;
    QString sourceTable;
    QStringList columns;

    // The key table itself, its columns typed as in the source, with a
    // unique index over them.
    TableDef table(const TableDef &source) const;
    QString uniqueIndexName() const { return QStringLiteral("ux_") + name; }
};

// Shorthands for writing the catalogue.
ColumnDef textCol(const QString &name, int length = 0);
ColumnDef memoCol(const QString &name);
ColumnDef intCol(const QString &name);
ColumnDef moneyCol(const QString &name);
ColumnDef dateCol(const QString &name);
ColumnDef timestampCol(const QString &name);
ColumnDef blobCol(const QString &name);
ColumnDef autoIdCol(const QString &name);
