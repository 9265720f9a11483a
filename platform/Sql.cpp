#include "Sql.h"

#include "Database.h"

#include <QHash>
#include <QSqlError>

DbError::DbError(const QString &text, DbCause cause, const QString &nativeCode)
    : std::runtime_error(text.toStdString())
    , m_text(text)
    , m_cause(cause)
    , m_nativeCode(nativeCode)
{
}

namespace sql {

namespace {

// The primary result codes of SQLite a user can meet, and the state
// codes of PostgreSQL.
const QHash<int, DbCause> &sqliteCauses()
{
    static const QHash<int, DbCause> causes{
        {3, DbCause::Permission},    // SQLITE_PERM
        {5, DbCause::Busy},          // SQLITE_BUSY
        {6, DbCause::Busy},          // SQLITE_LOCKED
        {7, DbCause::OutOfMemory},   // SQLITE_NOMEM
        {8, DbCause::ReadOnly},      // SQLITE_READONLY
        {10, DbCause::IoError},      // SQLITE_IOERR
        {11, DbCause::Corrupt},      // SQLITE_CORRUPT
        {13, DbCause::DiskFull},     // SQLITE_FULL
        {14, DbCause::CannotOpen},   // SQLITE_CANTOPEN
        {26, DbCause::NotADatabase}, // SQLITE_NOTADB
    };
    return causes;
}

const QHash<QString, DbCause> &postgresCauses()
{
    static const QHash<QString, DbCause> causes{
        {QStringLiteral("40P01"), DbCause::Deadlock},       {QStringLiteral("40001"), DbCause::Serialization},
        {QStringLiteral("55P03"), DbCause::Busy},           {QStringLiteral("57014"), DbCause::StatementTimeout},
        {QStringLiteral("25006"), DbCause::ReadOnly},       {QStringLiteral("53100"), DbCause::DiskFull},
        {QStringLiteral("53200"), DbCause::OutOfMemory},    {QStringLiteral("58030"), DbCause::IoError},
        {QStringLiteral("XX001"), DbCause::Corrupt},        {QStringLiteral("XX002"), DbCause::Corrupt},
        {QStringLiteral("57P01"), DbCause::ConnectionLost}, {QStringLiteral("57P02"), DbCause::ConnectionLost},
        {QStringLiteral("57P03"), DbCause::ConnectionLost},
    };
    return causes;
}

} // namespace

DbCause causeOf(const QString &engine, const QString &nativeCode)
{
    const QString code = nativeCode.trimmed().toUpper();
    if (engine == QLatin1String("SQLITE")) {
        // Extended result codes carry the primary code in their low byte.
        bool numeric = false;
        const int extended = code.toInt(&numeric);
        // SQLITE_READONLY_DBMOVED: a write after the file was moved or
        // replaced, refused where the journal is not a write-ahead log.
        if (numeric && extended == 1032)
            return DbCause::FileReplaced;
        return numeric ? sqliteCauses().value(extended & 0xff, DbCause::Other) : DbCause::Other;
    }
    if (engine == QLatin1String("POSTGRES")) {
        if (code.startsWith(QLatin1String("08"))) // connection exceptions
            return DbCause::ConnectionLost;
        return postgresCauses().value(code, DbCause::Other);
    }
    return DbCause::Other;
}

namespace {

// What a PostgreSQL server or libpq says when a connection is turned away,
// in English and as a server set to Simplified Chinese says it (the server
// words its own refusals in its own language, before any session setting).
// No password given is libpq's own text, which it leaves untranslated.
struct RefusalText {
    const char *text;
    DbCause cause;
};
constexpr RefusalText postgresRefusals[] = {
    {"no password supplied", DbCause::PasswordMissing},
    {"password authentication failed", DbCause::PasswordRefused},
    {"Password 认证失败", DbCause::PasswordRefused},
    {"too many clients already", DbCause::ServerFull},
    {"已经有太多的客户", DbCause::ServerFull},
    {"too many connections for", DbCause::ServerFull}, // a role's or a database's own limit
    {"的连接太多了", DbCause::ServerFull},
    {"remaining connection slots are reserved", DbCause::ServerFull},
    {"超级用户预留", DbCause::ServerFull},
};

} // namespace

DbCause openFailureCause(const QString &engine, const QString &driverText)
{
    if (engine == QLatin1String("SQLITE"))
        return DbCause::CannotOpen;
    if (engine == QLatin1String("POSTGRES"))
        for (const RefusalText &refusal : postgresRefusals)
            if (driverText.contains(QString::fromUtf8(refusal.text)))
                return refusal.cause;
    return DbCause::Unreachable;
}

namespace {

// Whether the session is gone: a trivial query fails for a reason other
// than an aborted transaction.
bool sessionGone(Database &db)
{
    if (!db.isConnected())
        return true;
    QSqlQuery probe(QSqlDatabase::database(db.connectionName(), false));
    if (probe.exec(QStringLiteral("SELECT 1")))
        return false;
    return probe.lastError().nativeErrorCode() != QLatin1String("25P02");
}

} // namespace

DbError errorOf(Database &db, const QSqlError &error)
{
    const QString text = error.text().trimmed().isEmpty() ? QStringLiteral("database error") : error.text();
    const QString engine = db.dialect().name();
    DbCause cause = db.serverSilent() ? DbCause::NoResponse : causeOf(engine, error.nativeErrorCode());
    // libpq reports a dropped server without a state of its own.
    if (cause == DbCause::Other && engine == QLatin1String("POSTGRES") && error.nativeErrorCode().isEmpty()
        && sessionGone(db))
        cause = DbCause::ConnectionLost;
    return DbError(text, cause, error.nativeErrorCode());
}

namespace {

using Binder = void (*)(QSqlQuery &, const void *);

void bindList(QSqlQuery &q, const void *values)
{
    for (const QVariant &v : *static_cast<const QVariantList *>(values))
        q.addBindValue(v);
}

void bindMap(QSqlQuery &q, const void *values)
{
    const auto &map = *static_cast<const QVariantMap *>(values);
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString name = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        q.bindValue(name, it.value());
    }
}

// Drivers report a dropped session in different ways; a trivial query tells.
bool connectionLost(Database &db)
{
    if (!db.isConnected())
        return true;
    QSqlQuery probe(QSqlDatabase::database(db.connectionName(), false));
    return !probe.exec(QStringLiteral("SELECT 1"));
}

QSqlQuery run(Database &db, const QString &statement, Binder bind, const void *values, bool hasValues)
{
    ServerWait wait(db);
    for (int attempt = 0;; ++attempt) {
        QSqlQuery q(db.handle());
        bool ok;
        if (hasValues) {
            ok = q.prepare(statement);
            if (ok) {
                bind(q, values);
                ok = q.exec();
            }
        } else {
            ok = q.exec(statement); // DDL cannot be prepared on every engine
        }
        if (ok)
            return q;
        const QSqlError error = q.lastError();
        // A connection lost between two statements is opened again once;
        // inside a transaction the loss is the transaction's failure. A
        // server that did not answer is not waited for a second time.
        if (attempt == 0 && !db.inTransaction() && !db.serverSilent() && connectionLost(db)) {
            db.disconnect();
            if (db.connect())
                continue;
            // Why the server takes us no more (full, say) is the cause now.
            throw DbError(db.lastError(), db.lastErrorCause());
        }
        throw errorOf(db, error);
    }
}

} // namespace

QSqlQuery exec(Database &db, const QString &statement, const QVariantList &values)
{
    return run(db, statement, bindList, &values, !values.isEmpty());
}

QSqlQuery exec(Database &db, const QString &statement, const QVariantMap &values)
{
    return run(db, statement, bindMap, &values, !values.isEmpty());
}

int execCount(Database &db, const QString &statement, const QVariantList &values)
{
    return exec(db, statement, values).numRowsAffected();
}

int execCount(Database &db, const QString &statement, const QVariantMap &values)
{
    return exec(db, statement, values).numRowsAffected();
}

QVariant scalar(Database &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery q = exec(db, statement, values);
    return q.next() ? q.value(0) : QVariant();
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString timestampText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace sql
