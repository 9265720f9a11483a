/*
 * Reads the login log: allRows and dayRows choose the condition, and rows runs the select and
 * turns the result into maps.
 */
#include "LoginLogQuery.h"

#include "Sql.h"
#include "report/ReportData.h"

LoginLogQuery::LoginLogQuery(Database &db)
    : m_db(db)
{
}

QString LoginLogQuery::dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-M-d"));
}

QList<QVariantMap> LoginLogQuery::allRows() const
{
    return rows({}, {});
}

QList<QVariantMap> LoginLogQuery::dayRows(const QDate &day, const QString &userName) const
{
    // The time follows the date after one blank, so "2026-1-1 %" never takes
    // the 10th to the 19th.
    const QString dayPattern = dayText(day) + QStringLiteral(" %");
    const QString name = userName.trimmed();
    // An empty or blank name drops the user condition, giving the day's logins of everyone.
    if (name.isEmpty())
        return rows(QStringLiteral(" WHERE firsttime LIKE ?"), {dayPattern});
    return rows(QStringLiteral(" WHERE username = ? AND firsttime LIKE ?"), {name, dayPattern});
}

QList<QVariantMap> LoginLogQuery::rows(const QString &where, const QVariantList &values) const
{
    // where is joined in as it stands, so it holds fixed text with one ? per value; typed input
    // goes through values.
    QSqlQuery q = sql::exec(m_db, QStringLiteral("SELECT username, firsttime, lasttime FROM Tips") + where, values);
    return report::rowsFromQuery(q);
}
