#include "SchemaCatalogue.h"

#include "Database.h"
#include "DbTransaction.h"
#include "SetupLock.h"
#include "Sql.h"

#include <QSet>
#include <QSqlQuery>

void SchemaCatalogue::add(const TableDef &table)
{
    Q_ASSERT_X(!find(table.name), "SchemaCatalogue::add", "table listed twice");
    m_tables.append(table);
}

void SchemaCatalogue::addIndex(const QString &table, const IndexDef &index)
{
    for (TableDef &t : m_tables) {
        if (t.name.compare(table, Qt::CaseInsensitive) != 0)
            continue;
        for (const IndexDef &existing : std::as_const(t.indexes))
            if (existing.name.compare(index.name, Qt::CaseInsensitive) == 0)
                return;
        t.indexes.append(index);
        return;
    }
}

const TableDef *SchemaCatalogue::find(const QString &name) const
{
    for (const TableDef &t : m_tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

namespace {

// Lower case, since PostgreSQL folds unquoted names and SQLite compares
// them without case.
QSet<QString> namesOf(Database &db, const QString &query)
{
    QSet<QString> names;
    QSqlQuery q = sql::exec(db, query);
    while (q.next())
        names.insert(q.value(QStringLiteral("name")).toString().toLower());
    return names;
}

} // namespace

QStringList missingSchemaStatements(Database &db, const SchemaCatalogue &catalogue)
{
    const SqlDialect &dialect = db.dialect();
    QSet<QString> tables;
    if (dialect.tableNamesQuery().isEmpty()) {
        for (const QString &name : db.handle().tables(QSql::Tables))
            tables.insert(name.toLower());
    } else {
        tables = namesOf(db, dialect.tableNamesQuery());
    }
    // Without a catalogue query for indexes, every index is written again;
    // those dialects create indexes only where absent.
    const bool indexesKnown = !dialect.indexNamesQuery().isEmpty();
    const QSet<QString> indexes = indexesKnown ? namesOf(db, dialect.indexNamesQuery()) : QSet<QString>();

    QStringList statements;
    for (const TableDef &table : catalogue.tables()) {
        if (!tables.contains(table.name.toLower()))
            statements << dialect.createTable(table);
        for (const IndexDef &index : table.indexes)
            if (!indexesKnown || !indexes.contains(index.name.toLower()))
                statements << dialect.createIndex(table.name, index);
    }
    return statements;
}

void ensureSchema(Database &db, const SchemaCatalogue &catalogue)
{
    // Only the catalogue is read on a complete database: no DDL, so a start
    // takes no table lock and never waits for another workstation's posting.
    if (missingSchemaStatements(db, catalogue).isEmpty())
        return;
    DbTransaction transaction(db);
    holdSetupLock(db);
    // Another program starting at the same time may have built it meanwhile.
    for (const QString &statement : missingSchemaStatements(db, catalogue))
        sql::exec(db, statement);
    transaction.commit();
}
