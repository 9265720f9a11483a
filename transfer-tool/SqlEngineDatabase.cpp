#include "EngineDatabase.h"

#include "Database.h"
#include "Drivers.h"
#include "EngineError.h"
#include "Sql.h"
#include "SqlIdentifiers.h"

#include <QAtomicInt>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QSqlField>

#include <mutex>

#include <sqlite3.h>

namespace vess {

// Keeps the passwords in the order they were first added; a repeated one leaves the list as it
// was.
void TablePasswords::add(const QString &password)
{
    if (!m_passwords.contains(password))
        m_passwords.append(password);
}

namespace {

// One column as the catalogue reports it, before typeCode() maps the declared type to a driver's
// code. Zero in size or decimals also stands for a value that was not reported.
struct RawColumn {
    QString name;
    QString declaredType;
    int size = 0;
    int decimals = 0;
    bool notNull = false;
    QString defaultValue;
    bool autoNumbered = false;  // the database numbers new rows itself
};

// An entry's place in columns is its place in the key, so an expression keeps its position as an
// empty string. read() takes the presence of such an entry as the sign of an expression index.
struct RawIndex {
    QString name;
    bool unique = false;
    bool primary = false;
    QString expression;    // the whole key expression of an expression index
    QString condition;
    QString accessMethod;  // empty for btree
    QStringList columns;   // empty entries stand for expressions
};

// fromColumns and toColumns run in parallel: entry i of one refers to entry i of the other. A
// SQLite key that names no target columns arrives with empty strings in toColumns, and read()
// replaces them.
struct RawForeignKey {
    QString name;
    QString fromTable;
    QString toTable;
    QStringList fromColumns;
    QStringList toColumns;  // empty: the other table's primary key
    QString onUpdate;
    QString onDelete;
};

// The key list and the WHERE condition of a CREATE INDEX statement, found
// by the parenthesis that closes the key list (quotes and strings skipped).
struct IndexStatement {
    QString keys;
    QString condition;
};

// For CREATE INDEX i ON t (lower(a), b) WHERE b > 0, depth goes 1, 2, 1, 0, and only the last step
// closes the key list. That gives the keys "lower(a), b" and the condition "b > 0". An empty
// statement leaves both parts empty.
IndexStatement indexStatementParts(const QString &ddl)
{
    IndexStatement parts;
    int depth = 0;
    QChar quote;
    qsizetype open = -1;
    for (qsizetype i = 0; i < ddl.size(); ++i) {
        const QChar c = ddl.at(i);
        // Inside quotes only the closing character counts. A doubled quote closes the string and
        // at once opens it again, so the escaped form needs no case of its own.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            // A bracketed name ends with another character than it starts with, so quote holds the
            // awaited end, not the start.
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
            // Stopping here keeps parentheses in the WHERE condition from being taken for the key
            // list.
            break;
        }
    }
    return parts;
}

// A foreign key's action as SQL writes it, from SQLite's text or
// PostgreSQL's letter.
QString ruleText(const QString &rule)
{
    static const QHash<QString, QString> letters = {
        {QStringLiteral("a"), QStringLiteral("NO ACTION")}, {QStringLiteral("r"), QStringLiteral("RESTRICT")},
        {QStringLiteral("c"), QStringLiteral("CASCADE")},   {QStringLiteral("n"), QStringLiteral("SET NULL")},
        {QStringLiteral("d"), QStringLiteral("SET DEFAULT")},
    };
    // SQLite's words are not in the table and come back in upper case, so "cascade" and
    // PostgreSQL's "c" both give "CASCADE".
    return letters.value(rule, rule.toUpper());
}

// One moment of a database that several connections read, as a backup
// whose tables move side by side: the first connection begins it, the
// others join it while it is joinable.
struct ReadMoment {
    // Guards joinable and writeLock. joinReadMoment() and readersJoined() both hold it for their
    // whole work, so the moment cannot close halfway through a join.
    std::mutex joining;
    bool joinable = false;
    // PostgreSQL: the snapshot the first connection exported.
    QString snapshot;
    // SQLite: a connection of its own holding the write lock while the
    // readers begin, so that no write is committed between their first reads.
    sqlite3 *writeLock = nullptr;

    ~ReadMoment() { close(); }
    // Nobody joins any more; writers go on.
    void close()
    {
        // May run more than once: a null writeLock ends the call, which lets the destructor follow
        // readersJoined(). It does not lock the mutex itself, since readersJoined() already holds
        // it and one thread cannot lock a std::mutex twice.
        joinable = false;
        if (!writeLock)
            return;
        // This transaction holds no changes, so rolling it back only releases the lock.
        sqlite3_exec(writeLock, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(writeLock);
        writeLock = nullptr;
    }
};

// The write lock of a SQLite file, taken on a connection that never writes;
// null when it cannot be had: a file this user may not write, or a writer
// that keeps the lock beyond the busy limit.
sqlite3 *holdWrites(const QString &path, int busySeconds)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, busySeconds * 1000);
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would leave it until
        // the first write. Other connections can still begin to read while it is held.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
            return db;
    }
    // SQLite can hand back a connection object even when opening fails, so it is closed on this
    // path as well. Closing null does nothing.
    sqlite3_close_v2(db);
    return nullptr;
}

// Owns its Database and shares a ReadMoment with the copies that reopen() makes while one is
// running. A null m_moment means that no moment is being read, and readersJoined() and
// endReadMoment() then do nothing.
class SqlEngineDatabase : public EngineDatabase
{
public:
    SqlEngineDatabase(std::unique_ptr<Database> db, QString driver, QString defaultDriver, QString langDriver)
        : m_db(std::move(db)), m_driver(std::move(driver)), m_defaultDriver(std::move(defaultDriver)),
          m_langDriver(std::move(langDriver))
    {
    }

    QString databaseType() const override { return m_driver; }
    QString defaultDriverProperty() const override { return m_defaultDriver; }
    QString langDriverName() const override { return m_langDriver; }
    // The pointer stays owned by this object and must not outlive it.
    Database *sqlDatabase() override { return m_db.get(); }

    // SQLite keeps Unicode text, and PostgreSQL does so when the database encoding is UTF8. For
    // other engines the answer is false, because nothing here asks them.
    bool storesAnyCharacter() override
    {
        if (isSqlite())
            return true;
        if (!isPostgres())
            return false;
        try {
            return sql::scalar(*m_db, QStringLiteral("SHOW server_encoding")).toString().compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
    }

    // Opens a second connection with the same parameters, names and pass-through mode. While a
    // moment is being read the copy joins it at once and so sees the same data. If the moment can
    // no longer be joined, this throws and the new connection is dropped, instead of reading
    // another state.
    std::unique_ptr<EngineDatabase> reopen() const override
    {
        auto db = std::make_unique<Database>(nextConnectionName());
        db->configure(m_db->params());
        if (!db->connect())
            throw EngineError(db->lastError());
        auto copy = std::make_unique<SqlEngineDatabase>(std::move(db), m_driver, m_defaultDriver, m_langDriver);
        copy->setPassThruMode(passThruMode());
        if (m_moment)
            copy->joinReadMoment(m_moment);
        return copy;
    }

    // Starts a read transaction whose view stays fixed until endReadMoment(). On engines other
    // than SQLite and PostgreSQL it does nothing, so tables there are read without a common
    // moment. m_moment is set only after the whole start has succeeded; on a failure the local
    // moment is destroyed, and its destructor releases a write lock already taken.
    void beginReadMoment(bool othersJoin) override
    {
        if (!isSqlite() && !isPostgres())
            return;
        auto moment = std::make_shared<ReadMoment>();
        try {
            if (isPostgres()) {
                beginPostgresRead();
                if (othersJoin) {
                    try {
                        moment->snapshot = sql::scalar(*m_db, QStringLiteral("SELECT pg_export_snapshot()")).toString();
                    } catch (const DbError &) {
                        // A server that does not export its snapshot: this connection reads alone.
                        sql::exec(*m_db, QStringLiteral("ROLLBACK"));
                        // The failed export aborted the first transaction and the ROLLBACK ended
                        // it, so the read needs a new BEGIN. The snapshot stays empty.
                        beginPostgresRead();
                    }
                }
                // The snapshot's name goes into a statement: it is the server's, of hex digits and dashes.
                static const QRegularExpression snapshotName(QStringLiteral("^[0-9A-Fa-f-]+$"));
                // Without othersJoin, or after a failed export, the snapshot is empty. The pattern
                // needs at least one character, so joinable is then false.
                moment->joinable = snapshotName.match(moment->snapshot).hasMatch();
                // The moment is now, not at the first table's read.
                sql::scalar(*m_db, QStringLiteral("SELECT 1"));
            } else {
                const ConnectionParams &p = m_db->params();
                // Taken before beginSqliteRead(), so that no commit can fall between this
                // connection's first read and those of the connections that join. When the lock
                // cannot be had, this connection still reads, but alone.
                if (othersJoin && !p.immutable)
                    moment->writeLock = holdWrites(p.databaseName, p.limits.busySeconds);
                // Where no writer can exist, every reader reads the same.
                moment->joinable = othersJoin && (p.immutable || moment->writeLock);
                beginSqliteRead();
            }
        } catch (const DbError &e) {
            m_db->setInTransaction(false);
            throw EngineError(e.text());
        }
        m_moment = std::move(moment);
    }

    // To be called once the last copy has been opened. For SQLite it releases the write lock, so
    // writers wait only while the readers begin. Transactions already begun go on unchanged, but a
    // later reopen() during the same moment throws.
    void readersJoined() override
    {
        if (!m_moment)
            return;
        const std::lock_guard lock(m_moment->joining);
        m_moment->close();
    }

    // Ends the transaction of this connection only; a copy has to end its own. The call to
    // readersJoined() covers a caller that skipped it, and it closes the moment for all who share
    // it, so nobody can join once one holder has ended.
    void endReadMoment() override
    {
        if (!m_moment)
            return;
        readersJoined();
        m_moment.reset();
        // Nothing was written: the end of the read loses nothing, even where it fails.
        try {
            sql::exec(*m_db, QStringLiteral("COMMIT"));
        } catch (const DbError &) {
        }
        m_db->setInTransaction(false);
    }

    // LIKE takes a bare underscore for a wildcard, so it is escaped in the SQLite query:
    // sqlite_sequence is left out, while a table named sqlitedata stays in the list.
    QStringList tableNames() override
    {
        QStringList names;
        try {
            if (isSqlite()) {
                // Ordinary tables only: a virtual table (FTS5) cannot be made
                // from its columns, and its shadow tables belong to it.
                QSqlQuery q = sql::exec(*m_db, QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' "
                                                              "AND type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                                                              "ORDER BY name"));
                while (q.next())
                    names << q.value(QStringLiteral("name")).toString();
            } else if (isPostgres()) {
                QSqlQuery q = sql::exec(*m_db, QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                              "WHERE table_schema = current_schema() AND table_type = 'BASE TABLE' "
                                                              "ORDER BY table_name"));
                while (q.next())
                    names << q.value(QStringLiteral("table_name")).toString();
            } else {
                // Qt promises no order for this list, so it is sorted here.
                names = m_db->handle().tables(QSql::Tables);
                names.sort(Qt::CaseInsensitive);
            }
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
        return names;
    }

    // PostgreSQL's views come from pg_class because information_schema does not list materialized
    // views: relkind 'v' is a plain view and 'm' a materialized one.
    QStringList viewNames() override
    {
        QStringList names;
        try {
            if (isSqlite()) {
                QSqlQuery q = sql::exec(*m_db, QStringLiteral("SELECT name FROM pragma_table_list WHERE schema = 'main' "
                                                              "AND type = 'view' ORDER BY name"));
                while (q.next())
                    names << q.value(QStringLiteral("name")).toString();
            } else if (isPostgres()) {
                QSqlQuery q = sql::exec(*m_db, QStringLiteral(
                    "SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                    "WHERE n.nspname = current_schema() AND c.relkind IN ('v', 'm') ORDER BY c.relname"));
                while (q.next())
                    names << q.value(QStringLiteral("relname")).toString();
            } else {
                names = m_db->handle().tables(QSql::Views);
                names.sort(Qt::CaseInsensitive);
            }
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
        return names;
    }

    // The passwords are not used here. A DbError from the catalogue queries is passed on as an
    // EngineError, as tableNames() and viewNames() do.
    TableSchema readTable(const QString &name, const TablePasswords &) override
    {
        try {
            return read(name);
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
    }

private:
    // A lost connection is never opened again inside the read: the rest
    // would be read at another moment.
    void beginPostgresRead()
    {
        // REPEATABLE READ makes all statements of the transaction see the snapshot of the first
        // one, where the default level takes a new snapshot for each statement. SET TRANSACTION
        // SNAPSHOT also needs at least this level.
        sql::exec(*m_db, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
        m_db->setInTransaction(true);
    }

    // SQLite fixes what a read transaction sees at its first read.
    void beginSqliteRead()
    {
        // A plain BEGIN reads nothing yet. The count from sqlite_master makes the first read
        // happen now, and its result is not needed.
        sql::exec(*m_db, QStringLiteral("BEGIN"));
        m_db->setInTransaction(true);
        sql::scalar(*m_db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }

    // The mutex is held until this connection's transaction has its view, so readersJoined()
    // cannot release the write lock in between. m_moment is set last, so a connection that failed
    // to join does not count as reading at the moment.
    void joinReadMoment(const std::shared_ptr<ReadMoment> &moment)
    {
        const std::lock_guard lock(moment->joining);
        if (!moment->joinable)
            throw EngineError(QStringLiteral("The source cannot be read at the same moment on another connection"));
        try {
            if (isPostgres()) {
                beginPostgresRead();
                // Has to come before the first query of the transaction, or the server refuses it.
                // The statement takes no bound parameter, so the name is inserted as text, which
                // the pattern check in beginReadMoment() allows for.
                sql::exec(*m_db, QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(moment->snapshot));
            } else {
                beginSqliteRead();
            }
        } catch (const DbError &e) {
            throw EngineError(e.text());
        }
        m_moment = moment;
    }

    // How the engine's catalogue is read: its own tables, or the standard views.
    SqlForms::Catalogue catalogue() const
    {
        // An unknown dialect has no descriptor and takes the standard path, where isSqlite() and
        // isPostgres() are both false.
        const DriverDesc *engine = drivers::ofDialect(m_db->dialect().name());
        return engine ? engine->sql.catalogue : SqlForms::Catalogue::Standard;
    }
    bool isSqlite() const { return catalogue() == SqlForms::Catalogue::Sqlite; }
    bool isPostgres() const { return catalogue() == SqlForms::Catalogue::Postgres; }

    // PostgreSQL keeps a name as it was created: as spelled when it was
    // quoted, folded to lower case when not. The catalogue's spelling wins.
    QString storedName(const QString &name)
    {
        // A name without capitals needs no query, as folding would not change it. For "Orders" the
        // catalogue is asked: if a relation is stored with that spelling the name is kept,
        // otherwise "orders" is returned, whether or not such a table exists.
        if (!isPostgres() || name == name.toLower())
            return name;
        const bool spelled = sql::scalar(*m_db, QStringLiteral(
            "SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
            "WHERE n.nspname = current_schema() AND c.relname = ?"), {name}).toInt() > 0;
        return spelled ? name : name.toLower();
    }

    // Returns the columns in table order, which fieldsOf() and read() rely on for their numbers.
    // read() takes an empty list to mean that the table does not exist.
    QList<RawColumn> columns(const QString &table)
    {
        QList<RawColumn> list;
        if (isSqlite()) {
            QSqlQuery q = sql::exec(*m_db, QStringLiteral("SELECT name, type, \"notnull\" AS not_null, dflt_value, pk "
                                                          "FROM pragma_table_info(?) ORDER BY cid"), {table});
            static const QRegularExpression sized(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
            // SQLite takes AUTOINCREMENT only on the INTEGER PRIMARY KEY, so
            // the word in the table's statement marks that column.
            static const QRegularExpression autoIncrement(QStringLiteral("\\bAUTOINCREMENT\\b"),
                                                          QRegularExpression::CaseInsensitiveOption);
            const bool numbered = autoIncrement.match(sql::scalar(*m_db, QStringLiteral(
                "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table}).toString()).hasMatch();
            while (q.next()) {
                RawColumn c;
                c.name = q.value(QStringLiteral("name")).toString();
                c.declaredType = q.value(QStringLiteral("type")).toString();
                // DECIMAL(10,2) gives size 10 and decimals 2. VARCHAR(40) gives size 40, and the
                // missing second group reads as 0.
                const auto m = sized.match(c.declaredType);
                if (m.hasMatch()) {
                    c.size = m.captured(1).toInt();
                    c.decimals = m.captured(2).toInt();
                }
                c.notNull = q.value(QStringLiteral("not_null")).toInt() != 0;
                c.defaultValue = q.value(QStringLiteral("dflt_value")).toString();
                if (c.declaredType.trimmed().isEmpty())
                    c.declaredType = typeOfValues(table, c.name);
                // pk is the column's position in the primary key, counted from 1, and 0 for a
                // column outside it.
                c.autoNumbered = numbered && q.value(QStringLiteral("pk")).toInt() > 0
                                 && c.declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
                list << c;
            }
        } else if (isPostgres()) {
            QSqlQuery q = sql::exec(*m_db, QStringLiteral(
                "SELECT column_name, data_type, character_maximum_length, numeric_precision, numeric_scale, "
                "is_nullable, column_default FROM information_schema.columns "
                "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position"), {storedName(table)});
            while (q.next()) {
                RawColumn c;
                c.name = q.value(QStringLiteral("column_name")).toString();
                c.declaredType = q.value(QStringLiteral("data_type")).toString();
                c.size = q.value(QStringLiteral("character_maximum_length")).toInt();
                // Text columns have a maximum length and no precision, numeric ones the reverse:
                // varchar(40) gives 40, and numeric(10,2) gives 10 with 2 decimals. A NULL reads
                // as 0, which is what leads to the second column here.
                if (c.size == 0)
                    c.size = q.value(QStringLiteral("numeric_precision")).toInt();
                c.decimals = q.value(QStringLiteral("numeric_scale")).toInt();
                c.notNull = q.value(QStringLiteral("is_nullable")).toString() == QLatin1String("NO");
                c.defaultValue = q.value(QStringLiteral("column_default")).toString();
                list << c;
            }
        } else {
            const QSqlRecord record = m_db->handle().record(table);
            for (int i = 0; i < record.count(); ++i) {
                const QSqlField f = record.field(i);
                RawColumn c;
                c.name = f.name();
                c.declaredType = QString::fromLatin1(f.metaType().name());
                // Qt reports a negative length or precision when it does not know one; here that
                // becomes 0.
                c.size = f.length() > 0 ? f.length() : 0;
                c.decimals = f.precision() > 0 ? f.precision() : 0;
                c.notNull = f.requiredStatus() == QSqlField::Required;
                list << c;
            }
        }
        return list;
    }

    // An untyped SQLite column takes any value: its type is what its values
    // are, so that whole numbers stay whole numbers and texts texts.
    QString typeOfValues(const QString &table, const QString &column)
    {
        // Identifiers cannot be bound as parameters, so both are quoted into the text. The arg()
        // call with two arguments replaces its marks in one pass, so a column name that contains
        // %2 is not filled in by mistake. The query has to look through the table's values.
        QSqlQuery q = sql::exec(*m_db, QStringLiteral("SELECT DISTINCT typeof(%1) AS kind FROM %2 WHERE %1 IS NOT NULL")
                                           .arg(sqlident::quoted(m_driver, column), sqlident::quoted(m_driver, table)));
        QStringList kinds;
        while (q.next())
            kinds << q.value(QStringLiteral("kind")).toString();
        // One blob makes the column BLOB; failing that, one text makes it TEXT, and so does a
        // column without values. Integers alone give INTEGER, reals alone REAL, and 1 together
        // with 2.5 gives NUMERIC.
        if (kinds.contains(QLatin1String("blob")))
            return QStringLiteral("BLOB");
        if (kinds.isEmpty() || kinds.contains(QLatin1String("text")))
            return QStringLiteral("TEXT");
        if (!kinds.contains(QLatin1String("real")))
            return QStringLiteral("INTEGER");
        return kinds.contains(QLatin1String("integer")) ? QStringLiteral("NUMERIC") : QStringLiteral("REAL");
    }

    // Lists the table's indexes with the primary key marked. On the standard path the primary key
    // is the only one reported, since Qt's database class offers no list of the others.
    QList<RawIndex> indexes(const QString &table)
    {
        QList<RawIndex> list;
        if (isSqlite()) {
            QSqlQuery q = sql::exec(*m_db, QStringLiteral("SELECT name, \"unique\" AS is_unique, origin, partial "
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
                // SQLite gives a NULL name for a key part that is an expression; read as text it
                // becomes the empty entry that RawIndex uses.
                QSqlQuery k = sql::exec(*m_db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {ix.name});
                while (k.next())
                    ix.columns << k.value(QStringLiteral("name")).toString();
                const bool partial = partialIndexes.contains(ix.name);
                if (ix.columns.contains(QString()) || partial) {
                    const IndexStatement parts = indexStatementParts(sql::scalar(
                        *m_db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"), {ix.name}).toString());
                    if (ix.columns.contains(QString()))
                        ix.expression = parts.keys;
                    if (partial)
                        ix.condition = parts.condition;
                }
            }
            // An INTEGER PRIMARY KEY has no index of its own.
            if (std::none_of(list.begin(), list.end(), [](const RawIndex &ix) { return ix.primary; })) {
                QSqlQuery p = sql::exec(*m_db, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {table});
                // The key is described as an unnamed unique index built from the pk positions and
                // placed first. A table without a primary key yields no columns and gets no entry.
                RawIndex pk;
                pk.primary = pk.unique = true;
                while (p.next())
                    pk.columns << p.value(QStringLiteral("name")).toString();
                if (!pk.columns.isEmpty())
                    list.prepend(pk);
            }
        } else if (isPostgres()) {
            QSqlQuery q = sql::exec(*m_db, QStringLiteral(
                "SELECT i.relname AS index_name, x.indisunique AS is_unique, x.indisprimary AS is_primary, "
                "pg_get_expr(x.indexprs, x.indrelid) AS expr, pg_get_expr(x.indpred, x.indrelid) AS pred, "
                "a.attname AS column_name, am.amname AS access_method "
                "FROM pg_index x JOIN pg_class c ON c.oid = x.indrelid "
                "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_class i ON i.oid = x.indexrelid "
                "JOIN pg_am am ON am.oid = i.relam "
                "CROSS JOIN LATERAL unnest(x.indkey) WITH ORDINALITY AS k(attnum, ord) "
                "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = k.attnum "
                "WHERE n.nspname = current_schema() AND c.relname = ? "
                "ORDER BY x.indisprimary DESC, i.relname, k.ord"), {storedName(table)});
            while (q.next()) {
                const QString name = q.value(QStringLiteral("index_name")).toString();
                // The query gives one row per key column. Sorting by index name keeps an index's
                // rows together, so a change of name starts a new entry, and k.ord keeps its
                // columns in key order.
                if (list.isEmpty() || list.last().name != name) {
                    RawIndex ix;
                    ix.name = name;
                    ix.unique = q.value(QStringLiteral("is_unique")).toBool();
                    ix.primary = q.value(QStringLiteral("is_primary")).toBool();
                    ix.expression = q.value(QStringLiteral("expr")).toString();
                    ix.condition = q.value(QStringLiteral("pred")).toString();
                    const QString method = q.value(QStringLiteral("access_method")).toString();
                    if (method != QLatin1String("btree"))
                        ix.accessMethod = method;
                    list << ix;
                }
                // An expression has attribute number 0, which matches no pg_attribute row. The
                // LEFT JOIN keeps the row with a NULL name, and that becomes an empty entry here.
                list.last().columns << q.value(QStringLiteral("column_name")).toString();
            }
        } else {
            const QSqlIndex pk = m_db->handle().primaryIndex(table);
            if (!pk.isEmpty()) {
                RawIndex ix;
                ix.name = pk.name();
                ix.primary = ix.unique = true;
                for (int i = 0; i < pk.count(); ++i)
                    ix.columns << pk.fieldName(i);
                list << ix;
            }
        }
        return list;
    }

    // Foreign keys where the table is either side.
    QList<RawForeignKey> foreignKeys(const QString &table)
    {
        QList<RawForeignKey> list;
        if (isSqlite()) {
            // SQLite lists foreign keys only from the referring table, so finding those that point
            // at this table takes a pass over all tables.
            const QStringList tables = tableNames();
            for (const QString &from : tables) {
                QSqlQuery q = sql::exec(*m_db, QStringLiteral("SELECT id, \"table\" AS to_table, \"from\" AS from_column, "
                                                              "\"to\" AS to_column, on_update, on_delete "
                                                              "FROM pragma_foreign_key_list(?) ORDER BY id, seq"), {from});
                // Key ids start at 0 in each table, so the marker is set anew for each one, to a
                // value that no id has.
                int lastId = -1;
                while (q.next()) {
                    const QString to = q.value(QStringLiteral("to_table")).toString();
                    if (from.compare(table, Qt::CaseInsensitive) != 0 && to.compare(table, Qt::CaseInsensitive) != 0)
                        continue;
                    const int id = q.value(QStringLiteral("id")).toInt();
                    if (id != lastId) {
                        RawForeignKey fk;
                        fk.name = QStringLiteral("%1_%2").arg(from).arg(id);
                        fk.fromTable = from;
                        fk.toTable = to;
                        fk.onUpdate = ruleText(q.value(QStringLiteral("on_update")).toString());
                        fk.onDelete = ruleText(q.value(QStringLiteral("on_delete")).toString());
                        list << fk;
                        lastId = id;
                    }
                    list.last().fromColumns << q.value(QStringLiteral("from_column")).toString();
                    list.last().toColumns << q.value(QStringLiteral("to_column")).toString();
                }
            }
        } else if (isPostgres()) {
            // unnest() walks conkey and confkey in step, so each row pairs a referring column with
            // the one it refers to. The table's name is bound twice because it may stand on either
            // side.
            QSqlQuery q = sql::exec(*m_db, QStringLiteral(
                "SELECT con.conname AS link_name, src.relname AS from_table, dst.relname AS to_table, "
                "sa.attname AS from_column, da.attname AS to_column, con.confupdtype AS on_update, "
                "con.confdeltype AS on_delete, pg_get_constraintdef(con.oid) AS definition "
                "FROM pg_constraint con JOIN pg_class src ON src.oid = con.conrelid "
                "JOIN pg_class dst ON dst.oid = con.confrelid JOIN pg_namespace n ON n.oid = src.relnamespace "
                "CROSS JOIN LATERAL unnest(con.conkey, con.confkey) WITH ORDINALITY AS k(from_att, to_att, ord) "
                "JOIN pg_attribute sa ON sa.attrelid = con.conrelid AND sa.attnum = k.from_att "
                "JOIN pg_attribute da ON da.attrelid = con.confrelid AND da.attnum = k.to_att "
                "WHERE con.contype = 'f' AND n.nspname = current_schema() AND (src.relname = ? OR dst.relname = ?) "
                "ORDER BY con.conname, k.ord"), {storedName(table), storedName(table)});
            while (q.next()) {
                const QString name = q.value(QStringLiteral("link_name")).toString();
                if (list.isEmpty() || list.last().name != name) {
                    RawForeignKey fk;
                    fk.name = name;
                    fk.fromTable = q.value(QStringLiteral("from_table")).toString();
                    fk.toTable = q.value(QStringLiteral("to_table")).toString();
                    fk.onUpdate = ruleText(q.value(QStringLiteral("on_update")).toString());
                    fk.onDelete = ruleText(q.value(QStringLiteral("on_delete")).toString());
                    // SET NULL or SET DEFAULT of some of the key's columns only.
                    static const QRegularExpression someColumns(QStringLiteral("ON DELETE SET (?:NULL|DEFAULT) (\\([^)]*\\))"));
                    // The one-letter code says SET NULL but not for which columns, so the list is
                    // taken from the constraint's text: ON DELETE SET NULL (b) makes the rule "SET
                    // NULL (b)". Without such a list the rule stays as it is.
                    const auto m = someColumns.match(q.value(QStringLiteral("definition")).toString());
                    if (m.hasMatch())
                        fk.onDelete += QLatin1Char(' ') + m.captured(1);
                    list << fk;
                }
                list.last().fromColumns << q.value(QStringLiteral("from_column")).toString();
                list.last().toColumns << q.value(QStringLiteral("to_column")).toString();
            }
        }
        // On the standard path nothing has been read, so the list is empty and read() makes no
        // links.
        return list;
    }

    // Maps a declared type to the code of the driver's field type of the matching name. A name the
    // driver does not know gives 0, the same value fieldsOf() uses when there is no driver.
    int typeCode(const DriverDesc &driver, const RawColumn &c) const
    {
        const QString t = c.declaredType.toUpper();
        const auto code = [&](const char *name) {
            const FieldTypeDesc *d = driver.typeNamed(QLatin1String(name));
            return d ? d->code : 0;
        };
        if (isSqlite()) {
            if (c.autoNumbered)
                return code("AUTOINCREMENT");
            // The tests look for parts of a name, so longer names come before those they contain:
            // NUMERIC_TEXT before TEXT, BIGINT before INT, DATETIME before DATE and TIME. With INT
            // tested first, a BIGINT column would become INTEGER.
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
            // TIMESTAMP WITH TIME ZONE also contains TIME, so zoned timestamps are settled before
            // zoned times.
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
            // What is left counts as NUMERIC, as in SQLite's own affinity rules; DECIMAL(10,2)
            // ends here.
            return code("NUMERIC");
        }
        if (isPostgres()) {
            // The catalogue shows a serial column as a plain integer type with a sequence default,
            // so the default is looked at before the type name.
            if (c.defaultValue.startsWith(QLatin1String("nextval(")))
                return code("SERIAL");
            static const QHash<QString, const char *> names = {
                {QStringLiteral("CHARACTER VARYING"), "VARCHAR"}, {QStringLiteral("CHARACTER"), "VARCHAR"},
                {QStringLiteral("TEXT"), "TEXT"}, {QStringLiteral("SMALLINT"), "SMALLINT"},
                {QStringLiteral("INTEGER"), "INTEGER"}, {QStringLiteral("BIGINT"), "BIGINT"},
                {QStringLiteral("DOUBLE PRECISION"), "DOUBLE PRECISION"}, {QStringLiteral("REAL"), "DOUBLE PRECISION"},
                {QStringLiteral("NUMERIC"), "NUMERIC"}, {QStringLiteral("MONEY"), "MONEY"},
                {QStringLiteral("BOOLEAN"), "BOOLEAN"}, {QStringLiteral("DATE"), "DATE"},
                {QStringLiteral("TIME WITHOUT TIME ZONE"), "TIME"}, {QStringLiteral("TIMESTAMP WITHOUT TIME ZONE"), "TIMESTAMP"},
                {QStringLiteral("TIME WITH TIME ZONE"), "TIMETZ"}, {QStringLiteral("TIMESTAMP WITH TIME ZONE"), "TIMESTAMPTZ"},
                {QStringLiteral("BYTEA"), "BYTEA"},
            };
            // A type that is not in the table, such as uuid or json, is treated as TEXT.
            return code(names.value(t, "TEXT"));
        }
        // The first descriptor whose name begins the declared type wins, so the order of
        // fieldTypes matters. Without a match the first type is taken, and value(0) gives a
        // default-built one if the list is empty.
        for (const FieldTypeDesc &d : driver.fieldTypes)
            if (t.startsWith(d.name, Qt::CaseInsensitive))
                return d.code;
        return driver.fieldTypes.value(0).code;
    }

    // Numbers the fields from 1 in column order. Checks, index keys and links refer to fields by
    // these numbers, which leaves 0 free to mean that no field was found.
    QList<FieldDesc> fieldsOf(const QString &table)
    {
        const DriverDesc *driver = drivers::find(m_driver);
        QList<FieldDesc> fields;
        for (const RawColumn &c : columns(table)) {
            FieldDesc f;
            f.number = int(fields.size()) + 1;
            f.name = c.name;
            f.type = driver ? typeCode(*driver, c) : 0;
            const FieldTypeDesc *t = driver ? driver->type(f.type) : nullptr;
            // A declared length is kept even where the type takes none (SQLite's TEXT).
            if (t && (t->maxSize > 0 || c.size > 0)) {
                f.units1 = c.size;
                if (t->maxDecimals > 0)
                    f.units2 = c.decimals;
            }
            fields << f;
        }
        return fields;
    }

    // Fields are built before indexes and links, which refer to them by number. The columns are
    // read twice, raw for NOT NULL and defaults and again as fields for the types, and both lists
    // must agree in order because the checks are numbered from the raw one.
    TableSchema read(const QString &name)
    {
        TableSchema s;
        // The rows are read by this name, quoted as the database spells it.
        s.props.name = storedName(name);
        s.props.tableType = m_driver;
        s.props.langDriver = m_langDriver;
        const QList<RawColumn> raw = columns(name);
        if (raw.isEmpty())
            throw EngineError(QStringLiteral("Table does not exist: %1").arg(name));
        s.fields = fieldsOf(name);
        // Case is ignored, since a foreign key may spell a column differently from the table that
        // holds it. A column that is not found gives 0.
        const auto numberOf = [](const QList<FieldDesc> &fields, const QString &column) {
            for (const FieldDesc &f : fields)
                if (f.name.compare(column, Qt::CaseInsensitive) == 0)
                    return f.number;
            return 0;
        };
        for (const RawIndex &r : indexes(name)) {
            IndexDesc ix;
            ix.name = r.name;
            ix.id = int(s.indexes.size()) + 1;
            ix.primary = r.primary;
            ix.unique = r.unique;
            ix.keyCondition = r.condition;
            ix.subset = !r.condition.isEmpty();
            // For an index on (lower(a), b) this is true, and keyFields below receives only the
            // number of b, because the empty entry is skipped.
            ix.expression = r.columns.contains(QString());
            ix.keyExpression = r.expression;
            ix.accessMethod = r.accessMethod;
            for (const QString &column : r.columns)
                if (!column.isEmpty() && ix.keyFields.size() < maxKeyFields)
                    ix.keyFields << numberOf(s.fields, column);
            s.indexes << ix;
        }
        // A column gets an entry only when it is NOT NULL or has a default that is not a sequence
        // call.
        for (int i = 0; i < raw.size(); ++i) {
            const RawColumn &c = raw.at(i);
            // A generated serial default belongs to the type, not to a check.
            const bool hasDefault = !c.defaultValue.isEmpty() && !c.defaultValue.startsWith(QLatin1String("nextval("));
            if (!c.notNull && !hasDefault)
                continue;
            CheckDesc check;
            check.fieldNumber = i + 1;
            check.required = c.notNull;
            check.hasDefault = hasDefault;
            if (hasDefault)
                check.defaultValue = c.defaultValue;
            s.checks << check;
        }
        QHash<QString, QList<FieldDesc>> otherFields;
        // The fields of a linked table are read once and kept under its lower-case name. The
        // explicit return type avoids copying the list. The reference points into the hash, so it
        // may be used only until the next call, which can insert and move entries.
        const auto fieldsOfOther = [&](const QString &table) -> const QList<FieldDesc> & {
            if (!otherFields.contains(table.toLower()))
                otherFields.insert(table.toLower(), fieldsOf(table));
            return otherFields[table.toLower()];
        };
        const auto primaryColumns = [&](const QString &table) {
            QStringList cols;
            for (const RawIndex &r : indexes(table))
                if (r.primary)
                    cols = r.columns;
            return cols;
        };
        // Each key is taken as a copy because toColumns may be replaced. SQLite leaves the target
        // columns empty for a key written as REFERENCES parent without a column list.
        for (RawForeignKey fk : foreignKeys(name)) {
            if (fk.toColumns.contains(QString()))
                fk.toColumns = primaryColumns(fk.toTable);
            // A table that refers to itself has both a master and a dependent link.
            for (const LinkType type : {LinkType::Dependent, LinkType::Master}) {
                // Dependent means that this table holds the referring columns, Master that it is
                // referred to. If orders.customer_id refers to customers.id, reading orders gives
                // a Dependent link and reading customers a Master link, with the two column lists
                // swapped.
                const bool dependent = type == LinkType::Dependent;
                if (dependent && fk.fromTable.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                if (!dependent && fk.toTable.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                LinkDesc link;
                link.number = int(s.links.size()) + 1;
                link.name = fk.name;
                link.type = type;
                link.otherTable = dependent ? fk.toTable : fk.fromTable;
                link.updateRule = fk.onUpdate;
                link.deleteRule = fk.onDelete;
                const QStringList &mine = dependent ? fk.fromColumns : fk.toColumns;
                const QStringList &theirs = dependent ? fk.toColumns : fk.fromColumns;
                const QList<FieldDesc> &other = fieldsOfOther(link.otherTable);
                for (int i = 0; i < mine.size() && i < maxKeyFields; ++i) {
                    link.thisFields << numberOf(s.fields, mine.at(i));
                    // Where the other list is shorter, value(i) gives an empty name and so field
                    // number 0, instead of an access out of range.
                    link.otherFields << numberOf(other, theirs.value(i));
                }
                s.links << link;
            }
        }
        return s;
    }

    std::unique_ptr<Database> m_db;
    // Looked up by drivers::find() for the type codes, used by sqlident::quoted() for quoting, and
    // reported as the schema's tableType.
    QString m_driver;
    QString m_defaultDriver;
    QString m_langDriver;
    // The moment this connection reads at, while it does.
    std::shared_ptr<ReadMoment> m_moment;
};

} // namespace

// Qt tells its connections apart by name, so each one needs its own. The first is vessmark-0, and
// the atomic counter keeps names distinct when several threads open connections. Relaxed ordering
// is enough because no other data depends on the counter.
QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("vessmark-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Hands the connection over to the new object without opening it, so it has to be connected before
// a method that queries it is called.
std::unique_ptr<EngineDatabase> openSqlDatabase(std::unique_ptr<Database> db, const QString &driverName,
                                                const QString &defaultDriver, const QString &langDriver)
{
    return std::make_unique<SqlEngineDatabase>(std::move(db), driverName, defaultDriver, langDriver);
}

} // namespace vess
