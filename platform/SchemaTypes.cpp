#include "SchemaTypes.h"

QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const ColumnDef &c : columns)
        names << c.name;
    return names;
}

ColumnDef textCol(const QString &name, int length) { return {name, ColumnType::Text, length}; }
ColumnDef memoCol(const QString &name) { return {name, ColumnType::Memo}; }
ColumnDef intCol(const QString &name) { return {name, ColumnType::Integer}; }
ColumnDef moneyCol(const QString &name) { return {name, ColumnType::Double}; }
ColumnDef dateCol(const QString &name) { return {name, ColumnType::Date}; }
ColumnDef timestampCol(const QString &name) { return {name, ColumnType::Timestamp}; }
ColumnDef blobCol(const QString &name) { return {name, ColumnType::Blob}; }
ColumnDef autoIdCol(const QString &name) { return {name, ColumnType::AutoId, 0, true}; }
