/*
 * Writes the login log: writeLogin inserts a row and returns its time text, which must be kept and
 * handed to stampLogout to find that row again.
 */
#include "LoginLog.h"

#include "Sql.h"

namespace loginlog {

QString timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-M-d H:mm:ss"));
}

QString writeLogin(Database &db, const QString &userName, const QDateTime &now)
{
    const QString text = timeText(now);
    sql::exec(db, QStringLiteral("INSERT INTO Tips (username, firsttime) VALUES (?, ?)"), QVariantList{userName, text});
    return text;
}

void stampLogout(Database &db, const QString &userName, const QString &loginTime, const QDateTime &now)
{
    // The match is on exact text, down to the second.
    sql::exec(db, QStringLiteral("UPDATE Tips SET lasttime = ? WHERE username = ? AND firsttime = ?"),
              QVariantList{timeText(now), userName, loginTime});
}

} // namespace loginlog
