/*
 * Derives column lists and key table definitions from table definitions, and offers short
 * constructors for columns of each type.
 */
#include "SchemaTypes.h"

QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const ColumnDef &c : columns)
        names << c.name;
    return names;
}

TableDef KeyTableDef::table(const TableDef &source) const
{
    TableDef keys{name, {}, {}, {{uniqueIndexName(), columns, true}}};
    for (const QString &column : columns) {
        // Copied by value, so the changes below leave the source table alone. The result follows
        // the order of the key columns, not that of the source.
        for (ColumnDef c : source.columns) {
            if (c.name.compare(column, Qt::CaseInsensitive) != 0)
                continue;
            c.notNull = true;
            // For key columns A, B and C, all three become NOT NULL, but only B and C default to
            // an empty string; A must be supplied.
            if (column != columns.first())
                c.defaultValue = QStringLiteral("''");
            keys.columns << c;
        }
    }
    return keys;
}

ColumnDef textCol(const QString &name, int length) { return {name, ColumnType::Text, length}; }
ColumnDef memoCol(const QString &name) { return {name, ColumnType::Memo}; }
ColumnDef intCol(const QString &name) { return {name, ColumnType::Integer}; }
ColumnDef moneyCol(const QString &name) { return {name, ColumnType::Double}; }
ColumnDef dateCol(const QString &name) { return {name, ColumnType::Date}; }
ColumnDef timestampCol(const QString &name) { return {name, ColumnType::Timestamp}; }
ColumnDef blobCol(const QString &name) { return {name, ColumnType::Blob}; }
ColumnDef autoIdCol(const QString &name) { return {name, ColumnType::AutoId, 0, true}; }
