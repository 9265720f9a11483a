#include "Sql.h"

#include "Database.h"

#include <QSqlError>

DbError::DbError(const QString &text, DbCause cause, const QString &nativeCode)
    : std::runtime_error(text.toStdString())
    , m_text(text)
    , m_cause(cause)
    , m_nativeCode(nativeCode)
{
}

namespace sql {

DbCause causeOf(const QString &engine, const QString &nativeCode)
{
    const QString code = nativeCode.trimmed().toUpper();
    if (engine == QLatin1String("SQLITE")) {
        // Extended result codes carry the primary code in their low byte.
        bool numeric = false;
        const int primary = code.toInt(&numeric) & 0xff;
        if (!numeric)
            return DbCause::Other;
        switch (primary) {
        case 3: // SQLITE_PERM
            return DbCause::Permission;
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            return DbCause::Busy;
        case 7: // SQLITE_NOMEM
            return DbCause::OutOfMemory;
        case 8: // SQLITE_READONLY
            return DbCause::ReadOnly;
        case 10: // SQLITE_IOERR
            return DbCause::IoError;
        case 11: // SQLITE_CORRUPT
            return DbCause::Corrupt;
        case 13: // SQLITE_FULL
            return DbCause::DiskFull;
        case 14: // SQLITE_CANTOPEN
            return DbCause::CannotOpen;
        case 26: // SQLITE_NOTADB
            return DbCause::NotADatabase;
        default:
            return DbCause::Other;
        }
    }
    if (engine == QLatin1String("POSTGRES")) {
        if (code == QLatin1String("40P01"))
            return DbCause::Deadlock;
        if (code == QLatin1String("40001"))
            return DbCause::Serialization;
        if (code == QLatin1String("55P03"))
            return DbCause::Busy;
        if (code == QLatin1String("57014"))
            return DbCause::StatementTimeout;
        if (code == QLatin1String("25006"))
            return DbCause::ReadOnly;
        if (code == QLatin1String("53100"))
            return DbCause::DiskFull;
        if (code == QLatin1String("53200"))
            return DbCause::OutOfMemory;
        if (code == QLatin1String("58030"))
            return DbCause::IoError;
        if (code == QLatin1String("XX001") || code == QLatin1String("XX002"))
            return DbCause::Corrupt;
        if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02")
            || code == QLatin1String("57P03"))
            return DbCause::ConnectionLost;
    }
    return DbCause::Other;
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
