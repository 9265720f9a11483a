#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class Database;

// The reads of the login log window: the rows of Tips, all or of one day.
// Rows carry username, firsttime and lasttime. Throws DbError.
class LoginLogQuery
{
public:
    explicit LoginLogQuery(Database &db);

    QList<QVariantMap> allRows() const;
    // The logins of one day, of one user when the name (trimmed) is not empty.
    QList<QVariantMap> dayRows(const QDate &day, const QString &userName) const;

    // The date part of a login time: "2026-1-5".
    static QString dayText(const QDate &day);

private:
    QList<QVariantMap> rows(const QString &where, const QVariantList &values) const;

    Database &m_db;
};
