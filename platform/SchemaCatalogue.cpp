#include "SchemaCatalogue.h"

#include "Database.h"
#include "DbTransaction.h"
#include "SetupLock.h"
#include "Sql.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlRecord>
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

QSet<QString> tableNames(Database &db)
{
    if (!db.dialect().tableNamesQuery().isEmpty())
        return namesOf(db, db.dialect().tableNamesQuery());
    QSet<QString> tables;
    for (const QString &name : db.handle().tables(QSql::Tables))
        tables.insert(name.toLower());
    return tables;
}

QString notOursText(const Database &db, const QString &reason)
{
    return QStringLiteral("数据库“%1”不是本系统的数据库：%2程序没有使用它，也没有做任何改动。")
        .arg(QDir::toNativeSeparators(db.params().databaseName), reason);
}

// The columns of the catalogue's tables that exist, lower case, by table
// name in lower case: one query where the dialect knows one.
QHash<QString, QSet<QString>> columnNames(Database &db, const SchemaCatalogue &catalogue, const QSet<QString> &tables)
{
    QHash<QString, QSet<QString>> columns;
    if (!db.dialect().columnNamesQuery().isEmpty()) {
        QSqlQuery q = sql::exec(db, db.dialect().columnNamesQuery());
        while (q.next())
            columns[q.value(QStringLiteral("table_name")).toString().toLower()].insert(
                q.value(QStringLiteral("name")).toString().toLower());
        return columns;
    }
    for (const TableDef &table : catalogue.tables()) {
        const QString name = table.name.toLower();
        if (!tables.contains(name))
            continue;
        const QSqlRecord record = db.record(table.name);
        for (int i = 0; i < record.count(); ++i)
            columns[name].insert(record.fieldName(i).toLower());
    }
    return columns;
}

} // namespace

void refuseForeignDatabase(Database &db, const SchemaCatalogue &catalogue)
{
    const QSet<QString> tables = tableNames(db);
    if (tables.isEmpty())
        return; // new: ours to build
    const QHash<QString, QSet<QString>> columns = columnNames(db, catalogue, tables);
    bool anyOurs = false;
    for (const TableDef &table : catalogue.tables()) {
        const QString name = table.name.toLower();
        if (!tables.contains(name))
            continue;
        anyOurs = true;
        for (const ColumnDef &column : table.columns)
            if (!columns.value(name).contains(column.name.toLower()))
                throw DbError(notOursText(db, QStringLiteral("数据表“%1”缺少字段“%2”。").arg(table.name, column.name)),
                              DbCause::Refused);
    }
    if (!anyOurs)
        throw DbError(notOursText(db, QStringLiteral("其中没有本系统的数据表。")), DbCause::Refused);
}

QStringList missingSchemaStatements(Database &db, const SchemaCatalogue &catalogue)
{
    const SqlDialect &dialect = db.dialect();
    const QSet<QString> tables = tableNames(db);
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
