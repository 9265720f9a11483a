#pragma once

#include <QDateTime>
#include <QString>

class Database;

// The login log Tips: one row per login, stamped at log-out.
namespace loginlog {

// The system's date-and-time text: month and day without leading zeros.
QString timeText(const QDateTime &time);

// Inserts the login row and returns its firsttime text. Throws DbError.
QString writeLogin(Database &db, const QString &userName, const QDateTime &now);

// Stamps lasttime on the row of this login. Throws DbError.
void stampLogout(Database &db, const QString &userName, const QString &loginTime, const QDateTime &now);

} // namespace loginlog
