#include "Sql.h"

#include "Database.h"

#include <QSqlError>

DbError::DbError(const QString &text)
    : std::runtime_error(text.toStdString())
    , m_text(text)
{
}

namespace sql {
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
        // inside a transaction the loss is the transaction's failure.
        if (attempt == 0 && !db.inTransaction() && connectionLost(db)) {
            db.disconnect();
            if (db.connect())
                continue;
        }
        throw DbError(error.text().trimmed().isEmpty() ? QStringLiteral("database error") : error.text());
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
