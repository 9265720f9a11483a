#include "engines/SqlEngine.h"

#include "Database.h"
#include "Sql.h"
#include "drivers/Drivers.h"
#include "engines/SqlIdentifiers.h"
#include "engines/SqliteHandle.h"
#include "engines/SqliteRowReader.h"
#include "move/TableMoves.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

namespace vess {

namespace {

// SQLite takes at most 999 bound values in a statement on older versions.
constexpr int sqliteValuesPerStatement = 999;

// The key list and the WHERE condition of a CREATE INDEX statement, found
// by the parenthesis that closes the key list (quotes and strings skipped).
struct IndexStatement {
    // The text between the outer parentheses, trimmed; empty when no complete list was found.
    QString keys;
    // What follows WHERE, without the word itself; empty for an index over all rows.
    QString condition;
};

// Walks the statement once, counting parentheses outside quotes. "CREATE INDEX i ON t(lower(a), b)
// WHERE b > 0" gives the keys "lower(a), b" and the condition "b > 0"; the pair around a only
// raises the depth to 2 and back. An empty statement gives two empty parts.
IndexStatement indexStatementParts(const QString &ddl)
{
    IndexStatement parts;
    int depth = 0;
    // Holds the character that ends the current quoted stretch, null outside one. A doubled quote
    // closes the stretch and reopens it at once, so it needs no case of its own.
    QChar quote;
    qsizetype open = -1;
    for (qsizetype i = 0; i < ddl.size(); ++i) {
        const QChar c = ddl.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            // A bracketed name ends with a different character than it starts with, so the closing
            // one is stored.
            quote = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            if (depth++ == 0 && open < 0)
                open = i;
        } else if (c == QLatin1Char(')') && --depth == 0 && open >= 0) {
            parts.keys = ddl.mid(open + 1, i - open - 1).trimmed();
            static const QRegularExpression where(QStringLiteral("^\\s*WHERE\\s+"), QRegularExpression::CaseInsensitiveOption);
            const QString rest = ddl.mid(i + 1);
            const auto m = where.match(rest);
            if (m.hasMatch())
                parts.condition = rest.mid(m.capturedEnd()).trimmed();
            break;
        }
    }
    return parts;
}

// The write lock of a SQLite file, taken on a connection that never writes;
// null when it cannot be had: a file this user may not write, or a writer
// that keeps the lock beyond the busy limit.
sqlite3 *holdWrites(const QString &path, int busySeconds)
{
    sqlite3 *db = nullptr;
    // Opened without the create flag, so a wrong path fails instead of leaving an empty file
    // behind.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // Must precede BEGIN IMMEDIATE, which would otherwise fail at once when another writer
        // holds the lock.
        sqlite3_busy_timeout(db, busySeconds * 1000);
        // BEGIN IMMEDIATE claims the write lock without changing anything. On success the open
        // connection goes to the caller, and the lock lasts until its transaction ends or it is
        // closed.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
            return db;
    }
    // A failed open usually still yields a handle that has to be closed; closing null does
    // nothing.
    sqlite3_close_v2(db);
    return nullptr;
}

// Reads its catalogue from its pragmas and moves rows by multi-row INSERTs
// on its own handle.
class SqliteEngine : public SqlEngine
{
public:
    // The underscore is escaped because LIKE takes it for any single character: unescaped, a user
    // table named "sqliteXdata" would be hidden along with SQLite's own.
    QStringList tableNames(Database &db) const override
    {
        // Ordinary tables only: a virtual table (FTS5) cannot be made
        // from its columns, and its shadow tables belong to it.
        return sqlcatalogue::firstColumn(db, QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' "
                                                            "AND type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                                            "ORDER BY name"));
    }

    QStringList viewNames(Database &db) const override
    {
        return sqlcatalogue::firstColumn(db, QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' "
                                                            "AND type = 'view' ORDER BY name"));
    }

    QList<RawColumn> columns(Database &db, const QString &table, const DriverDesc *driver) const override
    {
        QList<RawColumn> list;
        QSqlQuery q = sql::exec(db, QStringLiteral("SELECT name, type, \"notnull\" AS not_null, dflt_value, pk "
                                                   "FROM pragma_table_info(?) ORDER BY cid"), {table});
        // Reads the size from the declared type: DECIMAL(10,2) gives 10 and 2. VARCHAR(20) gives
        // 20 and 0, as the second group is then empty and converts to 0.
        static const QRegularExpression sized(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
        // SQLite takes AUTOINCREMENT only on the INTEGER PRIMARY KEY, so
        // the word in the table's statement marks that column.
        static const QRegularExpression autoIncrement(QStringLiteral("\\bAUTOINCREMENT\\b"),
                                                      QRegularExpression::CaseInsensitiveOption);
        const bool numbered = autoIncrement.match(sql::scalar(db, QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}).toString()).hasMatch();
        while (q.next()) {
            RawColumn c;
            c.name = q.value(QStringLiteral("name")).toString();
            c.declaredType = q.value(QStringLiteral("type")).toString();
            const auto m = sized.match(c.declaredType);
            if (m.hasMatch()) {
                c.size = m.captured(1).toInt();
                c.decimals = m.captured(2).toInt();
            }
            c.notNull = q.value(QStringLiteral("not_null")).toInt() != 0;
            c.defaultValue = q.value(QStringLiteral("dflt_value")).toString();
            // Only a column declared without a type pays for the query over its values.
            if (c.declaredType.trimmed().isEmpty())
                c.declaredType = typeOfValues(db, driver, table, c.name);
            // The word in the statement speaks for the whole table, so the column must also be in
            // the primary key and be declared INTEGER to be the numbered one.
            c.autoNumbered = numbered && q.value(QStringLiteral("pk")).toInt() > 0
                             && c.declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            list << c;
        }
        return list;
    }

    QList<RawIndex> indexes(Database &db, const QString &table) const override
    {
        QList<RawIndex> list;
        QSqlQuery q = sql::exec(db, QStringLiteral("SELECT name, \"unique\" AS is_unique, origin, partial "
                                                   "FROM pragma_index_list(?) ORDER BY name"), {table});
        QSet<QString> partialIndexes;
        while (q.next()) {
            RawIndex ix;
            ix.name = q.value(QStringLiteral("name")).toString();
            if (q.value(QStringLiteral("partial")).toInt() != 0)
                partialIndexes.insert(ix.name);
            ix.unique = q.value(QStringLiteral("is_unique")).toInt() != 0;
            ix.primary = q.value(QStringLiteral("origin")).toString() == QLatin1String("pk");
            list << ix;
        }
        for (RawIndex &ix : list) {
            QSqlQuery k = sql::exec(db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {ix.name});
            // A computed key has NULL for its name and arrives as an empty string, which the test
            // below looks for.
            while (k.next())
                ix.columns << k.value(QStringLiteral("name")).toString();
            const bool partial = partialIndexes.contains(ix.name);
            if (ix.columns.contains(QString()) || partial) {
                const IndexStatement parts = indexStatementParts(sql::scalar(
                    db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"), {ix.name}).toString());
                if (ix.columns.contains(QString()))
                    ix.expression = parts.keys;
                if (partial)
                    ix.condition = parts.condition;
            }
        }
        // An INTEGER PRIMARY KEY has no index of its own.
        if (std::none_of(list.begin(), list.end(), [](const RawIndex &ix) { return ix.primary; })) {
            // The pk value is a column's place within the key, so sorting by it gives key order,
            // which may differ from column order. A table without a key yields no rows and nothing
            // is added.
            QSqlQuery p = sql::exec(db, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {table});
            RawIndex pk;
            pk.primary = pk.unique = true;
            while (p.next())
                pk.columns << p.value(QStringLiteral("name")).toString();
            // Goes to the front without a name, as there is no index in the file that it could be
            // named after.
            if (!pk.columns.isEmpty())
                list.prepend(pk);
        }
        return list;
    }

    // SQLite lists a key only with the table that holds it, so finding the keys that point to this
    // table means asking every table. Those in both directions are returned, and a table that
    // refers to itself appears once.
    QList<RawForeignKey> foreignKeys(Database &db, const QString &table) const override
    {
        QList<RawForeignKey> list;
        const QStringList tables = tableNames(db);
        for (const QString &from : tables) {
            QSqlQuery q = sql::exec(db, QStringLiteral("SELECT id, \"table\" AS to_table, \"from\" AS from_column, "
                                                       "\"to\" AS to_column, on_update, on_delete "
                                                       "FROM pragma_foreign_key_list(?) ORDER BY id, seq"), {from});
            // Ids start at 0 again in each table, so the marker is reset to a value that none has.
            int lastId = -1;
            while (q.next()) {
                const QString to = q.value(QStringLiteral("to_table")).toString();
                if (from.compare(table, Qt::CaseInsensitive) != 0 && to.compare(table, Qt::CaseInsensitive) != 0)
                    continue;
                const int id = q.value(QStringLiteral("id")).toInt();
                // A key over several columns comes as several rows with one id: the first makes
                // the entry and the others add their column pairs. The ORDER BY keeps these rows
                // together and in key order.
                if (id != lastId) {
                    RawForeignKey fk;
                    fk.name = QStringLiteral("%1_%2").arg(from).arg(id);
                    fk.fromTable = from;
                    fk.toTable = to;
                    fk.onUpdate = sqlcatalogue::ruleText(q.value(QStringLiteral("on_update")).toString());
                    fk.onDelete = sqlcatalogue::ruleText(q.value(QStringLiteral("on_delete")).toString());
                    list << fk;
                    lastId = id;
                }
                list.last().fromColumns << q.value(QStringLiteral("from_column")).toString();
                // A key declared without naming the referred columns has NULL here, which becomes
                // an empty name.
                list.last().toColumns << q.value(QStringLiteral("to_column")).toString();
            }
        }
        return list;
    }

    // Tests the declared name by what it contains, so the order matters: longer names must come
    // before those inside them. BIGINT precedes INT, NUMERIC_TEXT precedes TEXT, and DATETIME
    // precedes both DATE and TIME. VARCHAR(20) falls through to TEXT, and DECIMAL(10,2) reaches
    // NUMERIC at the end.
    int typeCode(const DriverDesc &driver, const RawColumn &c) const override
    {
        const QString t = c.declaredType.toUpper();
        const auto code = [&](const char *name) {
            const FieldTypeDesc *d = driver.typeNamed(QLatin1String(name));
            // Code 0 stands for a type name that the driver does not list.
            return d ? d->code : 0;
        };
        // Comes first because such a column is declared INTEGER and would otherwise be taken for
        // an ordinary one.
        if (c.autoNumbered)
            return code("AUTOINCREMENT");
        if (t.contains(QLatin1String("NUMERIC_TEXT")))
            return code("NUMERIC_TEXT");
        // The column's affinity, with the names that tell dates and flags apart.
        if (t.contains(QLatin1String("BOOL")))
            return code("BOOLEAN");
        if (t.contains(QLatin1String("BIGINT")))
            return code("BIGINT");
        if (t.contains(QLatin1String("INT")))
            return code("INTEGER");
        // With their offset from UTC, as a server's zoned types are written.
        const bool zoned = t.contains(QLatin1String("WITH TIME ZONE"));
        // Zoned timestamps are settled before zoned times, since TIMESTAMP contains TIME and would
        // match the next test too.
        if (t.contains(QLatin1String("TIMESTAMPTZ")) || (zoned && t.contains(QLatin1String("TIMESTAMP"))))
            return code("TIMESTAMPTZ");
        if (t.contains(QLatin1String("TIMETZ")) || (zoned && t.contains(QLatin1String("TIME"))))
            return code("TIMETZ");
        if (t.contains(QLatin1String("TIMESTAMP")) || t.contains(QLatin1String("DATETIME")))
            return code("TIMESTAMP");
        if (t.contains(QLatin1String("DATE")))
            return code("DATE");
        if (t.contains(QLatin1String("TIME")))
            return code("TIME");
        if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
            return code("TEXT");
        if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
            return code("BLOB");
        if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
            return code("REAL");
        return code("NUMERIC");
    }

    bool storesAnyCharacter(Database &) const override { return true; }

    bool readsAtOneMoment() const override { return true; }

    void beginReadMoment(Database &db, ReadMoment &moment, bool othersJoin) const override
    {
        const ConnectionParams &p = db.params();
        // The lock comes before the first read, so no commit can slip in between this reader's
        // view and those of the readers that join. Readers are not blocked by it. The connection
        // in moment must stay open until the others have begun.
        if (othersJoin && !p.immutable)
            moment.writeLock = holdWrites(p.databaseName, p.limits.busySeconds);
        // Where no writer can exist, every reader reads the same.
        moment.joinable = othersJoin && (p.immutable || moment.writeLock);
        // Runs even when the lock could not be had: this reader still gets a steady view, but
        // joinable is then false and no other may count on sharing it.
        beginRead(db);
    }

    // Each connection needs a transaction of its own; the views agree only because writers are
    // still held off.
    void joinReadMoment(Database &db, const ReadMoment &) const override { beginRead(db); }

    std::unique_ptr<SqlBatchMove> bulkMove(Database &db, const QString &table, const QStringList &columnNames,
                                           const QList<TargetColumn> &columns, KeyTiming, MoveTally tally) const override
    {
        // Rows per INSERT are the value limit divided by the columns: 10 columns give 99 rows, or
        // 990 values. The qMax keeps an empty column list from dividing by zero.
        return sqliteInsertMove(db, table, columnNames, sqliteValuesPerStatement / qMax(1, int(columns.size())), tally);
    }

    bool bindsCells() const override { return true; }
    bool namesCarryOwner() const override { return false; }

    // Makes SqlTableCreator write foreign keys into CREATE TABLE, and a lone self-numbering key
    // into its column; its BuildForeignKeySql then returns nothing.
    bool keysInCreate() const override { return true; }
    bool castFreeConditions() const override { return true; }
    bool looseDecimals() const override { return true; }
    bool textDates() const override { return true; }
    bool looseColumns() const override { return true; }
    bool fileDatabase() const override { return true; }

    // Read on the connection's own handle, without QSqlQuery.
    std::unique_ptr<SqlRowReader> rowReader(Database &db, const QString &select, const QList<Logical> &kinds) const override
    {
        sqlite3 *handle = sqliteHandle(db);
        // Null tells the caller that this way of reading is not available on the connection.
        if (!handle)
            return nullptr;
        return std::make_unique<SqliteRowReader>(handle, select, int(kinds.size()));
    }

    // Dropping the old table would otherwise empty the tables that refer to
    // it (ON DELETE CASCADE) or be refused.
    bool suspendForeignKeys(Database &db) const override
    {
        // Answers false when enforcement was already off, so the caller can tell that there is
        // nothing to turn back on.
        if (sql::scalar(db, QStringLiteral("PRAGMA foreign_keys")).toInt() == 0)
            return false;
        sql::exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
        return true;
    }

    // Turns enforcement on regardless of its earlier setting, so it belongs only after a
    // suspendForeignKeys that answered true, and again outside a transaction.
    void resumeForeignKeys(Database &db) const override { sql::exec(db, QStringLiteral("PRAGMA foreign_keys = ON")); }

private:
    // SQLite fixes what a read transaction sees at its first read.
    static void beginRead(Database &db)
    {
        sql::exec(db, QStringLiteral("BEGIN"));
        // BEGIN was sent as plain SQL, so the Database object has to be told that a transaction is
        // open.
        db.setInTransaction(true);
        // The result is not used: a plain BEGIN waits for the first read before it settles on a
        // state of the file, and this query is that read.
        sql::scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }

    // An untyped SQLite column takes any value: its type is what its values
    // are, so that whole numbers stay whole numbers and texts texts.
    static QString typeOfValues(Database &db, const DriverDesc *driver, const QString &table, const QString &column)
    {
        // Reads the whole column, leaving NULLs out because they say nothing about the type.
        const QStringList kinds = sqlcatalogue::firstColumn(
            db, QStringLiteral("SELECT DISTINCT typeof(%1) FROM %2 WHERE %1 IS NOT NULL")
                    .arg(sqlident::quoted(driver, column), sqlident::quoted(driver, table)));
        // The widest kind found wins: one blob makes the column BLOB, and one text among numbers
        // makes it TEXT. A column with no values at all is TEXT as well.
        if (kinds.contains(QLatin1String("blob")))
            return QStringLiteral("BLOB");
        if (kinds.isEmpty() || kinds.contains(QLatin1String("text")))
            return QStringLiteral("TEXT");
        if (!kinds.contains(QLatin1String("real")))
            return QStringLiteral("INTEGER");
        // Whole numbers mixed with fractions, such as 1 and 2.5, give NUMERIC; fractions alone
        // give REAL.
        return kinds.contains(QLatin1String("integer")) ? QStringLiteral("NUMERIC") : QStringLiteral("REAL");
    }

};

} // namespace

// One shared instance, made on first use and kept until the program ends, so callers may hold on
// to the reference.
const SqlEngine &sqliteEngine()
{
    static const SqliteEngine engine;
    return engine;
}

} // namespace vess
