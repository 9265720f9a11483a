#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <stdexcept>

class Database;

// A database failure, carrying the driver's own text.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

namespace sql {

// Runs one statement with bound values; throws DbError on failure. Named
// values are keyed with or without the leading colon.
QSqlQuery exec(Database &db, const QString &statement, const QVariantList &values = {});
QSqlQuery exec(Database &db, const QString &statement, const QVariantMap &values);

// Rows changed by one statement.
int execCount(Database &db, const QString &statement, const QVariantList &values = {});
int execCount(Database &db, const QString &statement, const QVariantMap &values);

// First column of the first row, or an invalid QVariant without a row.
QVariant scalar(Database &db, const QString &statement, const QVariantList &values = {});

// Values of dates and times of day as the database stores them.
QString dateText(const QDate &date);          // yyyy-MM-dd
QString timestampText(const QDateTime &time); // yyyy-MM-dd HH:mm:ss

} // namespace sql
