#include "SchemaCatalogue.h"

#include "Database.h"
#include "Sql.h"

#include <QSet>

void SchemaCatalogue::add(const TableDef &table)
{
    Q_ASSERT_X(!find(table.name), "SchemaCatalogue::add", "table listed twice");
    m_tables.append(table);
}

const TableDef *SchemaCatalogue::find(const QString &name) const
{
    for (const TableDef &t : m_tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

void ensureSchema(Database &db, const SchemaCatalogue &catalogue)
{
    // PostgreSQL folds unquoted names to lower case, so compare without case.
    QSet<QString> existing;
    for (const QString &name : db.handle().tables(QSql::Tables))
        existing.insert(name.toLower());
    const SqlDialect &dialect = db.dialect();
    for (const TableDef &table : catalogue.tables()) {
        if (!existing.contains(table.name.toLower()))
            sql::exec(db, dialect.createTable(table));
        for (const IndexDef &index : table.indexes)
            sql::exec(db, dialect.createIndex(table.name, index));
    }
}
