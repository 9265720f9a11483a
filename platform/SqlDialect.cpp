/*
 * Words the SQL that differs between database engines and sets up their connections and
 * transactions. forDriver picks the dialect; the base class holds the forms SQLite and PostgreSQL
 * share, and the subclasses replace what their engine says differently. Names, conditions and
 * expressions go into the statements as given, while values travel as ? marks, so callers must
 * bind them in the order of the marks; where a values list is passed in, it is extended in that
 * order. For key tables, keyTableUpkeep gives the triggers and text indexes, refillKeyTable takes
 * in rows that were there before them, and keysContaining words the search.
 */
#include "SqlDialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <libpq-fe.h>

// Upper and lower case do not matter. subDialect counts only for ODBC, and a name not listed here,
// the empty one included, gives SQLite.
std::unique_ptr<SqlDialect> SqlDialect::forDriver(const QString &driver, const QString &subDialect)
{
    const QString d = driver.toUpper();
    if (d == QLatin1String("POSTGRES") || d == QLatin1String("QPSQL"))
        return std::make_unique<PostgresDialect>();
    if (d == QLatin1String("ODBC") || d == QLatin1String("QODBC")) {
        if (subDialect.compare(QLatin1String("SQLSERVER"), Qt::CaseInsensitive) == 0)
            return std::make_unique<SqlServerDialect>();
        return std::make_unique<OdbcDialect>();
    }
    if (d == QLatin1String("SQLSERVER"))
        return std::make_unique<SqlServerDialect>();
    return std::make_unique<SqliteDialect>();
}

namespace {

// A row's key as the key table keeps it: NULL in a column after the first
// becomes ''. row names the row ("new") or is empty for the source's columns.
QString keyExpressions(const KeyTableDef &keys, const QString &row)
{
    // For columns a and b and the row "new" this gives "new.a, COALESCE(new.b, '')". A unique
    // index takes two NULLs as different, so without the '' the same key could be stored again and
    // again.
    QStringList values;
    for (const QString &c : keys.columns) {
        const QString column = row.isEmpty() ? c : row + QLatin1Char('.') + c;
        // The first column needs no COALESCE, because the triggers and sourceKeys pass over rows
        // where it is NULL.
        values << (c == keys.columns.first() ? column : QStringLiteral("COALESCE(") + column + QStringLiteral(", '')"));
    }
    return values.join(QStringLiteral(", "));
}

// DISTINCT works on the converted values, so a NULL and a '' in a later column give one key.
QString sourceKeys(const KeyTableDef &keys)
{
    return QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 IS NOT NULL")
        .arg(keyExpressions(keys, {}), keys.sourceTable, keys.columns.first());
}

// A trigram index has nothing to look up for a shorter text.
bool tooShortForTrigrams(const QString &text)
{
    // Counts characters, not UTF-16 units: a character outside the basic plane takes two QChars
    // but is one for the trigram index.
    return text.toUcs4().size() < 3;
}

} // namespace

// Gives, for example, "qty INTEGER NOT NULL DEFAULT 0". An AutoId type already carries PRIMARY
// KEY, so NOT NULL is not added to it.
QString SqlDialect::columnDefinition(const ColumnDef &column) const
{
    QString sql = column.name + QLatin1Char(' ') + columnType(column);
    if (column.notNull && column.type != ColumnType::AutoId)
        sql += QStringLiteral(" NOT NULL");
    if (!column.defaultValue.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + column.defaultValue;
    return sql;
}

// A table with an AutoId column must leave primaryKey empty, as its column type declares the key
// and a second declaration is refused. There is no IF NOT EXISTS: creating a table that exists
// fails.
QString SqlDialect::createTable(const TableDef &table) const
{
    QStringList parts;
    for (const ColumnDef &c : table.columns)
        parts << columnDefinition(c);
    if (!table.primaryKey.isEmpty())
        parts << QStringLiteral("PRIMARY KEY (") + table.primaryKey.join(QStringLiteral(", ")) + QLatin1Char(')');
    return QStringLiteral("CREATE TABLE ") + table.name + QStringLiteral(" (") + parts.join(QStringLiteral(", "))
           + QLatin1Char(')');
}

// IF NOT EXISTS goes by the name alone: an index of that name with other columns is left as it is,
// so a changed definition needs a new name or a drop first.
QString SqlDialect::createIndex(const QString &table, const IndexDef &index) const
{
    return QStringLiteral("CREATE ") + (index.unique ? QStringLiteral("UNIQUE ") : QString())
           + QStringLiteral("INDEX IF NOT EXISTS ") + index.name + QStringLiteral(" ON ") + table + QStringLiteral(" (")
           + index.columns.join(QStringLiteral(", ")) + QLatin1Char(')')
           + (index.where.isEmpty() || !partialIndexes() ? QString() : QStringLiteral(" WHERE ") + index.where);
}

// The limit goes at the very end, so select must not carry a LIMIT or a closing semicolon of its
// own.
QString SqlDialect::limitRows(const QString &select, int n) const
{
    return select + QStringLiteral(" LIMIT ") + QString::number(n);
}

// For skip 40 and n 20 this ends in "LIMIT 20 OFFSET 40". The pages fit together only if select
// orders its rows in a definite way.
QString SqlDialect::pageRows(const QString &select, int skip, int n) const
{
    return select + QStringLiteral(" LIMIT ") + QString::number(n) + QStringLiteral(" OFFSET ") + QString::number(skip);
}

// A row value comparison, which both SQLite and PostgreSQL read as a range of
// an index on those columns.
QString SqlDialect::rowsFrom(const QStringList &columns, const QVariantList &key, bool orEqual,
                             QVariantList *values) const
{
    // key holds one value per column in the same order. With columns a, b and key 5, 7, "(a, b) >
    // (?, ?)" takes 5, 8 and 6, 0 but not 5, 7; orEqual takes that row in too.
    const QString op = orEqual ? QStringLiteral(" >= ") : QStringLiteral(" > ");
    *values << key;
    if (columns.size() == 1)
        return columns.first() + op + QLatin1Char('?');
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QLatin1Char('(') + columns.join(QStringLiteral(", ")) + QLatin1Char(')') + op + QLatin1Char('(')
           + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// pattern is SQL, usually a ? mark, not the text itself; both sides are folded so that case does
// not count.
QString SqlDialect::likeInsensitive(const QString &expression, const QString &pattern) const
{
    return QStringLiteral("UPPER(") + expression + QStringLiteral(") LIKE UPPER(") + pattern + QLatin1Char(')');
}

// Bind the key values first, then the others. ON CONFLICT needs a primary key or unique index on
// exactly keyColumns, or the engine refuses the statement.
QString SqlDialect::upsert(const QString &table, const QStringList &keyColumns, const QStringList &valueColumns) const
{
    const QStringList all = keyColumns + valueColumns;
    QStringList marks, sets;
    for (int i = 0; i < all.size(); ++i)
        marks << QStringLiteral("?");
    // excluded is the row that could not be inserted, so no value has to be bound twice. Without
    // value columns there is nothing to set, and an existing row is left alone.
    for (const QString &c : valueColumns)
        sets << c + QStringLiteral(" = excluded.") + c;
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + all.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(") ON CONFLICT (")
           + keyColumns.join(QStringLiteral(", ")) + QStringLiteral(") DO ")
           + (sets.isEmpty() ? QStringLiteral("NOTHING") : QStringLiteral("UPDATE SET ") + sets.join(QStringLiteral(", ")));
}

// The statement deletes and reads in one step: its result holds the given columns of the deleted
// rows, with no gap in which another session could change them.
QString SqlDialect::deleteReturning(const QString &table, const QString &condition, const QStringList &columns) const
{
    return QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + condition + QStringLiteral(" RETURNING ")
           + columns.join(QStringLiteral(", "));
}

void SqlDialect::configureConnection(QSqlDatabase &) const {}

// The base form leaves BEGIN to the Qt driver. error may be null; otherwise it receives the
// connection's error on failure and is left untouched on success.
bool SqlDialect::beginTransaction(QSqlDatabase &db, QSqlError *error) const
{
    if (db.transaction())
        return true;
    if (error)
        *error = db.lastError();
    return false;
}

bool SqlDialect::commitTransaction(QSqlDatabase &db, QSqlError *error) const
{
    if (db.commit())
        return true;
    if (error)
        *error = db.lastError();
    return false;
}

// --- SQLite -------------------------------------------------------------

QString SqliteDialect::columnType(const ColumnDef &column) const
{
    // SQLite does not enforce a text length, so column.length is not used. DATE and TIMESTAMP are
    // only names to it: a text such as 2026-01-31 is stored as text. AUTOINCREMENT is accepted
    // only after exactly INTEGER PRIMARY KEY.
    switch (column.type) {
    case ColumnType::Text:
    case ColumnType::Memo: return QStringLiteral("TEXT");
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::Double: return QStringLiteral("REAL");
    case ColumnType::Date: return QStringLiteral("DATE");
    case ColumnType::Timestamp: return QStringLiteral("TIMESTAMP");
    case ColumnType::Blob: return QStringLiteral("BLOB");
    case ColumnType::AutoId: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    return QStringLiteral("TEXT");
}

QString SqliteDialect::addDays(const QString &dateExpression, const QString &days) const
{
    // For -3 the modifier becomes '-3 days'. The brackets matter because || binds tighter than +:
    // in "a + b || ' days'" b would be joined to the word first. The result is a date text without
    // a time.
    return QStringLiteral("date(") + dateExpression + QStringLiteral(", (") + days + QStringLiteral(") || ' days')");
}

void SqliteDialect::configureConnection(QSqlDatabase &db) const
{
    QSqlQuery q(db);
    // Switching the journal rewrites the file's header: never on a file
    // opened only to be read.
    if (!db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY")))
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // The wait for a lock and the foreign key check belong to the connection, not the file, so
    // they are set anew on each one. The wait is in milliseconds, 10 s here, until limitStatements
    // sets another. The foreign key switch has no effect inside a transaction.
    q.exec(QStringLiteral("PRAGMA busy_timeout=10000"));
    q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
}

namespace {

// Runs one statement; false with the driver's error, its code kept.
bool execKeepingError(QSqlDatabase &db, const QString &statement, QSqlError *error)
{
    // A query of its own is used because its lastError still holds SQLite's result code, from
    // which the cause of a failure is told.
    QSqlQuery q(db);
    if (q.exec(statement))
        return true;
    if (error)
        *error = q.lastError();
    return false;
}

} // namespace

// While another connection writes, this waits up to the busy timeout and then fails, before the
// transaction has read or changed a thing.
bool SqliteDialect::beginTransaction(QSqlDatabase &db, QSqlError *error) const
{
    // Take the write lock at once, so two workstations never both read and
    // then fail to write.
    return execKeepingError(db, QStringLiteral("BEGIN IMMEDIATE"), error);
}

// A COMMIT refused as busy leaves the transaction open, so the caller still has to end it.
bool SqliteDialect::commitTransaction(QSqlDatabase &db, QSqlError *error) const
{
    // The driver's own commit drops SQLite's code, and with it the cause
    // (a full disk shows first when the journal is written).
    return execKeepingError(db, QStringLiteral("COMMIT"), error);
}

// With no limit given the timeout already in force stays. Of the session limits SQLite takes just
// this one; 30 s become 30000 ms, widened to 64 bits before multiplying so that a large setting
// cannot overflow.
QStringList SqliteDialect::limitStatements(const SessionLimits &limits) const
{
    if (limits.busySeconds <= 0)
        return {};
    return {QStringLiteral("PRAGMA busy_timeout=%1").arg(qint64(limits.busySeconds) * 1000)};
}

// FTS5 tables appear here too, which is how the text index made by keyTableUpkeep can be found as
// a table.
QString SqliteDialect::tableNamesQuery() const
{
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'");
}

// Lists the indexes SQLite makes for its own PRIMARY KEY and UNIQUE constraints as well, under
// sqlite_autoindex names.
QString SqliteDialect::indexNamesQuery() const
{
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'");
}

QString SqliteDialect::columnNamesQuery() const
{
    return QStringLiteral("SELECT m.name AS table_name, c.name AS name FROM sqlite_master m"
                          " JOIN pragma_table_info(m.name) c"
                          " WHERE m.type = 'table' AND m.sql NOT LIKE 'CREATE VIRTUAL%'");
}

QString SqliteDialect::triggerNamesQuery() const
{
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'");
}

// A new source row runs through two triggers: the source's trigger adds its key to the key table,
// and the key table's own trigger adds that key to the text index. A key already there is ignored
// and fires nothing further, so it is indexed once. Changes to the source add new keys but take no
// old ones away.
QList<SchemaObject> SqliteDialect::keyTableUpkeep(const KeyTableDef &keys) const
{
    using Kind = SchemaObject::Kind;
    const QString columns = keys.columns.join(QStringLiteral(", "));
    const QString textIndex = keys.name + QStringLiteral("_text");
    // Taken without COALESCE: these are values of the key table, where NULL has already become ''.
    QStringList newColumns;
    for (const QString &c : keys.columns)
        newColumns << QStringLiteral("new.") + c;
    // Shared by the insert and the update trigger. OR IGNORE relies on the key table's unique
    // index; without it each source row would add its key again.
    const QString addKey = QStringLiteral(" WHEN new.%1 IS NOT NULL BEGIN INSERT OR IGNORE INTO %2 (%3) VALUES (%4); END")
                               .arg(keys.columns.first(), keys.name, columns, keyExpressions(keys, QStringLiteral("new")));
    return {
        // FTS5's trigram tokenizer finds a text of three characters or more
        // anywhere in a value, case folded; the key table holds the values.
        {Kind::Table, textIndex,
         {QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', tokenize='trigram')")
              .arg(textIndex, columns, keys.name)}},
        {Kind::Trigger, textIndex + QStringLiteral("_add"),
         {QStringLiteral("CREATE TRIGGER %1_add AFTER INSERT ON %2 BEGIN INSERT INTO %1 (rowid, %3) VALUES (new.rowid, %4); END")
              .arg(textIndex, keys.name, columns, newColumns.join(QStringLiteral(", ")))}},
        {Kind::Trigger, keys.name + QStringLiteral("_add"),
         {QStringLiteral("CREATE TRIGGER %1_add AFTER INSERT ON %2").arg(keys.name, keys.sourceTable) + addKey}},
        {Kind::Trigger, keys.name + QStringLiteral("_change"),
         {QStringLiteral("CREATE TRIGGER %1_change AFTER UPDATE OF %3 ON %2").arg(keys.name, keys.sourceTable, columns)
          + addKey}},
    };
}

// The keys go in first because 'rebuild' reads the key table and makes the whole text index anew
// from it. That also covers keys stored before the index had its trigger. Both statements can be
// run again without doubling a key.
QStringList SqliteDialect::refillKeyTable(const KeyTableDef &keys) const
{
    return {QStringLiteral("INSERT OR IGNORE INTO %1 (%2) ").arg(keys.name, keys.columns.join(QStringLiteral(", ")))
                + sourceKeys(keys),
            QStringLiteral("INSERT INTO %1_text (%1_text) VALUES ('rebuild')").arg(keys.name)};
}

// An empty result means the text index cannot answer this text, and values is then unchanged; the
// caller has to search another way.
QString SqliteDialect::keysContaining(const KeyTableDef &keys, const QString &text, QVariantList *values) const
{
    // LIKE's wildcards have no place in a phrase.
    if (tooShortForTrigrams(text) || text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_')))
        return {};
    // A quoted phrase is matched as it stands in any column; the tokenizer
    // folds every letter's case, LIKE only ASCII's, so it finds a superset.
    QString phrase = text;
    // Inside a phrase a quote is written twice: ab"c is bound as "ab""c". The outer quotes keep
    // FTS5 from reading words or signs of the text as operators.
    phrase.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    *values << QLatin1Char('"') + phrase + QLatin1Char('"');
    // The add trigger stores each key under the key table's own rowid, so the numbers found here
    // name its rows. The condition belongs in a query over the key table, where rowid is its own.
    return QStringLiteral("rowid IN (SELECT rowid FROM %1_text WHERE %1_text MATCH ?)").arg(keys.name);
}

// --- PostgreSQL ---------------------------------------------------------

QString PostgresDialect::columnType(const ColumnDef &column) const
{
    // Here the length is enforced: a text longer than VARCHAR(n) is refused, while 0 gives TEXT
    // without a limit. SERIAL brings its own sequence and implies NOT NULL.
    switch (column.type) {
    case ColumnType::Text:
        return column.length > 0 ? QStringLiteral("VARCHAR(%1)").arg(column.length) : QStringLiteral("TEXT");
    case ColumnType::Memo: return QStringLiteral("TEXT");
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::Double: return QStringLiteral("DOUBLE PRECISION");
    case ColumnType::Date: return QStringLiteral("DATE");
    case ColumnType::Timestamp: return QStringLiteral("TIMESTAMP");
    case ColumnType::Blob: return QStringLiteral("BYTEA");
    case ColumnType::AutoId: return QStringLiteral("SERIAL PRIMARY KEY");
    }
    return QStringLiteral("TEXT");
}

// Not only shorter than the UPPER form: the trigram indexes of keyTableUpkeep are on the bare
// columns, and a condition on UPPER(column) could not use them.
QString PostgresDialect::likeInsensitive(const QString &expression, const QString &pattern) const
{
    return expression + QStringLiteral(" ILIKE ") + pattern;
}

// The keepalive figures add up to the limit: the first probe after 10 idle seconds, then 3 probes
// 5 s apart, makes 10 + 3 x 5 = 25 s. The user timeout is in milliseconds, so a change to one
// needs the other changed with it.
QString PostgresDialect::connectOptions(const SessionLimits &limits) const
{
    // A network that went away is found by TCP itself: an idle connection
    // by keepalive probes, unacknowledged data by the user timeout, both
    // within 25 s. (A server that is there but silent is the response
    // watch's.)
    QStringList options{QStringLiteral("keepalives=1"), QStringLiteral("keepalives_idle=10"),
                        QStringLiteral("keepalives_interval=5"), QStringLiteral("keepalives_count=3"),
                        QStringLiteral("tcp_user_timeout=25000")};
    // In seconds, unlike the user timeout. Left out when no limit is set, and libpq then sets none
    // itself.
    if (limits.connectSeconds > 0)
        options.prepend(QStringLiteral("connect_timeout=%1").arg(limits.connectSeconds));
    // Qt's connect options are separated by semicolons.
    return options.join(QLatin1Char(';'));
}

// Gives -1 where there is no driver, the handle is of another type, or no connection is open. The
// socket remains libpq's: it may be watched but must not be closed by the caller.
int PostgresDialect::socketOf(const QSqlDatabase &db) const
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type by the struct behind PGconn.
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return -1;
    // data() points at the pointer kept inside the variant, hence the extra level. The type names
    // must be checked first, as the cast itself checks nothing.
    PGconn *connection = *static_cast<PGconn *const *>(handle.data());
    return connection ? PQsocket(connection) : -1;
}

// Both settings are sent even when they are 0, so a limit set earlier in the session is lifted; 20
// s become 20000.
QStringList PostgresDialect::limitStatements(const SessionLimits &limits) const
{
    // Milliseconds, the server's unit; 0 switches the limit off.
    return {QStringLiteral("SET lock_timeout = %1").arg(qint64(limits.lockSeconds) * 1000),
            QStringLiteral("SET statement_timeout = %1").arg(qint64(limits.statementSeconds) * 1000)};
}

// Adding a whole number to a DATE counts days. The cast drops a time of day, which gives the same
// kind of result as the SQLite form.
QString PostgresDialect::addDays(const QString &dateExpression, const QString &days) const
{
    return QStringLiteral("(CAST(") + dateExpression + QStringLiteral(" AS DATE) + (") + days + QStringLiteral("))");
}

// Only the schema new tables are created in is read, so a table of the same name in another schema
// is not taken for this one.
QString PostgresDialect::tableNamesQuery() const
{
    return QStringLiteral("SELECT tablename AS name FROM pg_catalog.pg_tables WHERE schemaname = current_schema()");
}

QString PostgresDialect::indexNamesQuery() const
{
    return QStringLiteral("SELECT indexname AS name FROM pg_catalog.pg_indexes WHERE schemaname = current_schema()");
}

// Ordinary and partitioned tables are read. Columns numbered below 1 are the system's own, such as
// ctid, and a dropped column keeps its row in pg_attribute, marked as dropped.
QString PostgresDialect::columnNamesQuery() const
{
    return QStringLiteral("SELECT c.relname AS table_name, a.attname AS name FROM pg_catalog.pg_class c"
                          " JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid"
                          " WHERE c.relkind IN ('r', 'p')"
                          " AND c.relnamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = current_schema())"
                          " AND a.attnum > 0 AND NOT a.attisdropped");
}

// Takes one whole number as the lock's key and waits while another session holds it. Commit or
// rollback releases it, so no unlock is needed; outside a transaction it would be gone as soon as
// the statement ended.
QString PostgresDialect::transactionLockStatement() const
{
    return QStringLiteral("SELECT pg_advisory_xact_lock(?)");
}

// Internal triggers are those PostgreSQL makes for constraints such as foreign keys; they are left
// out.
QString PostgresDialect::triggerNamesQuery() const
{
    return QStringLiteral("SELECT t.tgname AS name FROM pg_catalog.pg_trigger t"
                          " JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid"
                          " WHERE NOT t.tgisinternal"
                          " AND c.relnamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = current_schema())");
}

// One text index for each column comes first, then a single trigger for inserts and updates, made
// of a function and the trigger calling it. The function returns NULL because the result of an
// AFTER row trigger is ignored. ON CONFLICT DO NOTHING passes over a key that is already there.
QList<SchemaObject> PostgresDialect::keyTableUpkeep(const KeyTableDef &keys) const
{
    using Kind = SchemaObject::Kind;
    const QString columns = keys.columns.join(QStringLiteral(", "));
    QList<SchemaObject> upkeep;
    // pg_trgm's index serves ILIKE '%text%' for texts of three characters
    // and more; one per column, so that the planner ORs their bitmaps.
    // Without them the key table is read whole, which is small.
    for (const QString &c : keys.columns) {
        const QString index = QStringLiteral("ix_%1_%2_text").arg(keys.name, c);
        // The extension is asked for with each index, so that each can be built by itself; the
        // repeats do nothing.
        upkeep.append({Kind::Index, index,
                       {QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"),
                        QStringLiteral("CREATE INDEX %1 ON %2 USING gin (%3 gin_trgm_ops)").arg(index, keys.name, c)},
                       true});
    }
    // A key another session is adding waits for that session's end; two
    // postings adding the same two new keys in opposite orders deadlock,
    // and the one the server stops runs again (runTransaction).
    upkeep.append({Kind::Trigger, keys.name + QStringLiteral("_add"),
                   {QStringLiteral("CREATE OR REPLACE FUNCTION %1_add() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                   "IF NEW.%2 IS NOT NULL THEN INSERT INTO %1 (%3) VALUES (%4) ON CONFLICT DO NOTHING; "
                                   "END IF; RETURN NULL; END $$")
                        .arg(keys.name, keys.columns.first(), columns, keyExpressions(keys, QStringLiteral("NEW"))),
                    QStringLiteral("CREATE TRIGGER %1_add AFTER INSERT OR UPDATE OF %2 ON %3 FOR EACH ROW EXECUTE FUNCTION "
                                   "%1_add()")
                        .arg(keys.name, columns, keys.sourceTable)}});
    return upkeep;
}

// Keys already stored are passed over, so this can run on a filled key table and add just what is
// missing.
QStringList PostgresDialect::refillKeyTable(const KeyTableDef &keys) const
{
    // The planner's statistics at once, for it to take the text indexes.
    return {QStringLiteral("INSERT INTO %1 (%2) ").arg(keys.name, keys.columns.join(QStringLiteral(", ")))
                + sourceKeys(keys) + QStringLiteral(" ON CONFLICT DO NOTHING"),
            QStringLiteral("ANALYZE ") + keys.name};
}

// Answers 1 or 0. It is 0 where the server does not offer pg_trgm, where it is not yet added and
// the user may not create in the database, or where it is added but its operator class lies
// outside the search path.
QString PostgresDialect::textIndexPossibleQuery() const
{
    // pg_trgm is a trusted extension: whoever may create in the database may
    // add it. Added already, its operator class must be on the search path.
    return QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_available_extensions WHERE name = 'pg_trgm'"
                          " AND CASE WHEN installed_version IS NULL"
                          " THEN has_database_privilege(current_database(), 'CREATE')"
                          " ELSE EXISTS (SELECT 1 FROM pg_catalog.pg_opclass"
                          " WHERE opcname = 'gin_trgm_ops' AND pg_catalog.pg_opclass_is_visible(oid)) END");
}

// As in the SQLite form, an empty result leaves values unchanged and the search to the caller. A %
// or _ in the text is let through here and acts as a wildcard, so it can widen the match: "a_c1"
// also finds "abc1".
QString PostgresDialect::keysContaining(const KeyTableDef &keys, const QString &text, QVariantList *values) const
{
    if (tooShortForTrigrams(text))
        return {};
    QStringList matches;
    // Each column takes its own mark and its own copy of the value. Columns a and b with "abc"
    // give "(a ILIKE ? OR b ILIKE ?)" and %abc% twice; the brackets let the caller join it to
    // other conditions with AND.
    for (const QString &c : keys.columns) {
        matches << likeInsensitive(c, QStringLiteral("?"));
        *values << QLatin1Char('%') + text + QLatin1Char('%');
    }
    return QLatin1Char('(') + matches.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// --- ODBC ---------------------------------------------------------------

QString OdbcDialect::columnType(const ColumnDef &column) const
{
    // The engine behind ODBC is not known, so the texts get lengths that are widely accepted: 255
    // where none is given and 4000 for memos.
    switch (column.type) {
    case ColumnType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(column.length > 0 ? column.length : 255);
    case ColumnType::Memo: return QStringLiteral("VARCHAR(4000)");
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::Double: return QStringLiteral("DOUBLE PRECISION");
    case ColumnType::Date: return QStringLiteral("DATE");
    case ColumnType::Timestamp: return QStringLiteral("TIMESTAMP");
    case ColumnType::Blob: return QStringLiteral("BLOB");
    case ColumnType::AutoId: return QStringLiteral("INTEGER PRIMARY KEY");
    }
    return QStringLiteral("VARCHAR(255)");
}

QString OdbcDialect::addDays(const QString &dateExpression, const QString &days) const
{
    // The braces are ODBC's escape form, which the driver translates into the engine's own
    // function. The count comes before the date.
    return QStringLiteral("{fn TIMESTAMPADD(SQL_TSI_DAY, ") + days + QStringLiteral(", ") + dateExpression
           + QStringLiteral(")}");
}

// --- SQL Server ---------------------------------------------------------

QString SqlServerDialect::columnType(const ColumnDef &column) const
{
    // The N types hold any Unicode text. NVARCHAR(MAX) cannot be a key column of an index, so a
    // text column that is to be indexed needs a length. IDENTITY(1,1) counts from 1 in steps of 1.
    switch (column.type) {
    case ColumnType::Text:
        return column.length > 0 ? QStringLiteral("NVARCHAR(%1)").arg(column.length) : QStringLiteral("NVARCHAR(MAX)");
    case ColumnType::Memo: return QStringLiteral("NVARCHAR(MAX)");
    case ColumnType::Integer: return QStringLiteral("INT");
    case ColumnType::Double: return QStringLiteral("FLOAT");
    case ColumnType::Date: return QStringLiteral("DATE");
    case ColumnType::Timestamp: return QStringLiteral("DATETIME");
    case ColumnType::Blob: return QStringLiteral("VARBINARY(MAX)");
    case ColumnType::AutoId: return QStringLiteral("INT IDENTITY(1,1) PRIMARY KEY");
    }
    return QStringLiteral("NVARCHAR(255)");
}

// SQL Server has no IF NOT EXISTS for indexes, so the catalogue is asked first. The name is looked
// up across all tables of the database, so two tables must not share an index name. index.where is
// not written: a unique index holds for all rows.
QString SqlServerDialect::createIndex(const QString &table, const IndexDef &index) const
{
    return QStringLiteral("IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = '") + index.name
           + QStringLiteral("') CREATE ") + (index.unique ? QStringLiteral("UNIQUE ") : QString())
           + QStringLiteral("INDEX ") + index.name + QStringLiteral(" ON ") + table + QStringLiteral(" (")
           + index.columns.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// SQL Server accepts OFFSET only after an ORDER BY, so select must end with one. Skip 40 and n 20
// give "OFFSET 40 ROWS FETCH NEXT 20 ROWS ONLY".
QString SqlServerDialect::pageRows(const QString &select, int skip, int n) const
{
    return select + QStringLiteral(" OFFSET ") + QString::number(skip) + QStringLiteral(" ROWS FETCH NEXT ")
           + QString::number(n) + QStringLiteral(" ROWS ONLY");
}

// SQL Server has no row value comparison: the first column bounds the
// range, the rest is spelt out.
QString SqlServerDialect::rowsFrom(const QStringList &columns, const QVariantList &key, bool orEqual,
                                   QVariantList *values) const
{
    // Built from the last column outwards, and orEqual matters for that one alone. For columns a,
    // b it starts as "b > ?" and becomes "(a > ? OR (a = ? AND b > ?))".
    QString after = columns.last() + (orEqual ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"));
    QVariantList afterValues{key.last()};
    // Each step names its column twice and so puts its key value twice in front of those gathered.
    // With a single column the index starts at -1 and the loop does not run.
    for (qsizetype i = columns.size() - 2; i >= 0; --i) {
        after = QStringLiteral("(%1 > ? OR (%1 = ? AND %2))").arg(columns.at(i), after);
        afterValues = QVariantList{key.at(i), key.at(i)} + afterValues;
    }
    *values << key.first() << afterValues;
    // The leading bound repeats what the rest implies, but as a plain comparison it lets an index
    // on the first column be entered at that point. Key 5, 7 is bound as 5, 5, 5, 7: once for the
    // bound, twice for a, once for b.
    return columns.first() + QStringLiteral(" >= ? AND ") + after;
}

QString SqlServerDialect::limitRows(const QString &select, int n) const
{
    // TOP stands near the front, so the statement is taken apart and put together again: "select
    // distinct a from t" with 5 becomes "SELECT DISTINCT TOP 5 a from t".
    QString sql = select.trimmed();
    const qsizetype at = QStringLiteral("SELECT").size();
    // A statement that starts with another word, such as WITH, comes back trimmed and with no TOP
    // added.
    if (sql.left(at).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
        return sql;
    QString rest = sql.mid(at).trimmed();
    QString distinct;
    // DISTINCT has to stand before TOP, so it is lifted out first; 9 is the length of the word
    // with its space.
    if (rest.startsWith(QLatin1String("DISTINCT "), Qt::CaseInsensitive)) {
        distinct = QStringLiteral("DISTINCT ");
        rest = rest.mid(9).trimmed();
    }
    return QStringLiteral("SELECT ") + distinct + QStringLiteral("TOP ") + QString::number(n) + QLatin1Char(' ') + rest;
}

QString SqlServerDialect::addDays(const QString &dateExpression, const QString &days) const
{
    // The count comes before the date. A datetime keeps its time of day here, unlike in the SQLite
    // and PostgreSQL forms.
    return QStringLiteral("DATEADD(day, ") + days + QStringLiteral(", ") + dateExpression + QLatin1Char(')');
}

// MERGE does the work of ON CONFLICT. The marks fill a one-row source named src, so callers bind
// as for the base form: keys first, then the other values.
QString SqlServerDialect::upsert(const QString &table, const QStringList &keyColumns,
                                 const QStringList &valueColumns) const
{
    const QStringList all = keyColumns + valueColumns;
    QStringList marks, on, sets, srcCols;
    for (const QString &c : all) {
        marks << QStringLiteral("?");
        srcCols << QStringLiteral("src.") + c;
    }
    // All key columns must match for a row to count as existing; the target is t and the new row
    // src.
    for (const QString &c : keyColumns)
        on << QStringLiteral("t.") + c + QStringLiteral(" = src.") + c;
    for (const QString &c : valueColumns)
        sets << QStringLiteral("t.") + c + QStringLiteral(" = src.") + c;
    QString sql = QStringLiteral("MERGE INTO ") + table + QStringLiteral(" AS t USING (VALUES (")
                  + marks.join(QStringLiteral(", ")) + QStringLiteral(")) AS src (") + all.join(QStringLiteral(", "))
                  + QStringLiteral(") ON ") + on.join(QStringLiteral(" AND "));
    // With key columns alone the update branch is left out, and an existing row stays as it is.
    if (!sets.isEmpty())
        sql += QStringLiteral(" WHEN MATCHED THEN UPDATE SET ") + sets.join(QStringLiteral(", "));
    // The closing semicolon is part of the statement: SQL Server refuses a MERGE without it.
    sql += QStringLiteral(" WHEN NOT MATCHED THEN INSERT (") + all.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
           + srcCols.join(QStringLiteral(", ")) + QStringLiteral(");");
    return sql;
}

// OUTPUT has to stand before WHERE, and DELETED names the rows as they were before removal. The
// result reads like that of the RETURNING form, with the columns in the same order.
QString SqlServerDialect::deleteReturning(const QString &table, const QString &condition,
                                          const QStringList &columns) const
{
    QStringList deleted;
    for (const QString &c : columns)
        deleted << QStringLiteral("DELETED.") + c;
    return QStringLiteral("DELETE FROM ") + table + QStringLiteral(" OUTPUT ") + deleted.join(QStringLiteral(", "))
           + QStringLiteral(" WHERE ") + condition;
}
