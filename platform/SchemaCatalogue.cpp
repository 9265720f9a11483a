/*
 * Holds the table definitions of the program and compares them with what a connected database
 * contains. refuseForeignDatabase only reads and throws on a mismatch, while ensureSchema runs the
 * DDL that missingSchemaStatements works out. Names are compared without regard to case
 * throughout, mostly by lowering both sides. The dialect supplies the catalogue queries and the
 * DDL, and where it has no query for tables or columns, the driver's own lists are used.
 */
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

#include <algorithm>
#include <optional>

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
        // An index name already on the table is skipped, so two subsystems can ask for the same
        // index.
        for (const IndexDef &existing : std::as_const(t.indexes))
            if (existing.name.compare(index.name, Qt::CaseInsensitive) == 0)
                return;
        t.indexes.append(index);
        return;
    }
}

void SchemaCatalogue::addKeyTable(const KeyTableDef &keys)
{
    // The source table has to be added first: missingKeyTableStatements dereferences the result of
    // find() for it.
    Q_ASSERT_X(find(keys.sourceTable), "SchemaCatalogue::addKeyTable", "source table not listed");
    m_keyTables.append(keys);
}

// The pointer leads into m_tables, so a later add() may move the table and leave it dangling.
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
    // The query has to return its names in a column called "name".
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
        // The result may include tables outside the catalogue; they do no harm, since callers look
        // up catalogue names only.
        while (q.next())
            columns[q.value(QStringLiteral("table_name")).toString().toLower()].insert(
                q.value(QStringLiteral("name")).toString().toLower());
        return columns;
    }
    // Without a dialect query, this reads one record per table, and only for tables that exist.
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
        // A missing table is no reason to refuse as long as another one is found; ensureSchema can
        // create it. Additional tables and columns are not looked at either.
        if (!tables.contains(name))
            continue;
        anyOurs = true;
        // One missing column is enough to refuse: a foreign database may happen to have a table of
        // the same name.
        for (const ColumnDef &column : table.columns)
            if (!columns.value(name).contains(column.name.toLower()))
                throw DbError(notOursText(db, QStringLiteral("数据表“%1”缺少字段“%2”。").arg(table.name, column.name)),
                              DbCause::Refused);
    }
    if (!anyOurs)
        throw DbError(notOursText(db, QStringLiteral("其中没有本系统的数据表。")), DbCause::Refused);
}

namespace {

// Names of what the database holds, by kind, each read once when first asked.
class ExistingObjects
{
public:
    explicit ExistingObjects(Database &db)
        : m_db(db)
    {
    }

    const QSet<QString> &tables()
    {
        if (!m_tables)
            m_tables = tableNames(m_db);
        return *m_tables;
    }
    // Without a catalogue query for indexes, every index counts as missing;
    // those dialects create indexes only where absent.
    bool indexesKnown() const { return !m_db.dialect().indexNamesQuery().isEmpty(); }
    bool contains(SchemaObject::Kind kind, const QString &name)
    {
        const QString key = name.toLower();
        switch (kind) {
        case SchemaObject::Kind::Table: return tables().contains(key);
        case SchemaObject::Kind::Index: return indexesKnown() && names(m_indexes, m_db.dialect().indexNamesQuery()).contains(key);
        case SchemaObject::Kind::Trigger: return names(m_triggers, m_db.dialect().triggerNamesQuery()).contains(key);
        }
        return false;
    }

private:
    const QSet<QString> &names(std::optional<QSet<QString>> &cache, const QString &query)
    {
        // The optional tells "not read yet" from "read and empty", so an empty database is not
        // queried again. An empty query caches an empty set, which makes every name of that kind
        // count as missing.
        if (!cache)
            cache = query.isEmpty() ? QSet<QString>() : namesOf(m_db, query);
        return *cache;
    }

    Database &m_db;
    std::optional<QSet<QString>> m_tables, m_indexes, m_triggers;
};

// A key table, its unique index and its upkeep, where any is missing, and
// then its filling: a database restored without triggers gets them again
// with every key of the rows it holds.
QStringList missingKeyTableStatements(Database &db, const SchemaCatalogue &catalogue, const KeyTableDef &keys,
                                      ExistingObjects &existing)
{
    const SqlDialect &dialect = db.dialect();
    // An empty list means the dialect keeps no key tables, so nothing is built for them.
    QList<SchemaObject> upkeep = dialect.keyTableUpkeep(keys);
    if (upkeep.isEmpty())
        return {};
    const TableDef table = keys.table(*catalogue.find(keys.sourceTable));
    // Prepending the index and then the table puts the table first, its index second and the
    // upkeep after them, the order in which they can be created.
    upkeep.prepend({SchemaObject::Kind::Index, keys.uniqueIndexName(), {dialect.createIndex(table.name, table.indexes.first())}});
    upkeep.prepend({SchemaObject::Kind::Table, table.name, {dialect.createTable(table)}});

    QList<SchemaObject> missing;
    for (const SchemaObject &object : std::as_const(upkeep))
        if (!existing.contains(object.kind, object.name))
            missing << object;
    // Optional objects are dropped when the engine answers 0 to whether a text index is possible.
    // Otherwise they would count as missing at each start and the key table would be refilled each
    // time.
    const bool optionalMissing = std::any_of(missing.begin(), missing.end(), [](const SchemaObject &o) { return o.optional; });
    if (optionalMissing && !dialect.textIndexPossibleQuery().isEmpty()
        && sql::scalar(db, dialect.textIndexPossibleQuery()).toInt() == 0)
        missing.removeIf([](const SchemaObject &o) { return o.optional; });
    if (missing.isEmpty())
        return {};
    QStringList statements;
    for (const SchemaObject &object : std::as_const(missing))
        statements << object.statements;
    // The refill comes last and follows even a single missing object: if only a trigger is gone,
    // the result is its statements and then the refill, since rows may have changed while it was
    // absent.
    return statements << dialect.refillKeyTable(keys);
}

} // namespace

QStringList missingSchemaStatements(Database &db, const SchemaCatalogue &catalogue)
{
    const SqlDialect &dialect = db.dialect();
    ExistingObjects existing(db);
    QStringList statements;
    // Each table comes before its own indexes, and the key tables follow after all source tables,
    // so the statements can run in the order returned.
    for (const TableDef &table : catalogue.tables()) {
        if (!existing.contains(SchemaObject::Kind::Table, table.name))
            statements << dialect.createTable(table);
        for (const IndexDef &index : table.indexes)
            if (!existing.contains(SchemaObject::Kind::Index, index.name))
                statements << dialect.createIndex(table.name, index);
    }
    for (const KeyTableDef &keys : catalogue.keyTables())
        statements << missingKeyTableStatements(db, catalogue, keys, existing);
    return statements;
}

void ensureSchema(Database &db, const SchemaCatalogue &catalogue)
{
    // Only the catalogue is read on a complete database: no DDL, so a start
    // takes no table lock and never waits for another workstation's posting.
    if (missingSchemaStatements(db, catalogue).isEmpty())
        return;
    DbTransaction transaction(db);
    // The lock is taken inside the transaction and before the second comparison. That call starts
    // with fresh name sets, so it sees what another program committed while this one waited; the
    // first result must not be reused.
    holdSetupLock(db);
    // Another program starting at the same time may have built it meanwhile.
    for (const QString &statement : missingSchemaStatements(db, catalogue))
        sql::exec(db, statement);
    // Reached only if every statement succeeded; a DbError leaves before the commit.
    transaction.commit();
}
