#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class Database;

// Document numbers: a prefix, the day as yyyyMMdd and a daily sequence of at
// least three digits ("001" first). Every number issued is registered in a
// counter table whose number column carries a unique key, so two
// workstations can never register the same number.
class DocumentNumber
{
public:
    DocumentNumber(Database &db, const QString &counterTable, const QString &column, const QString &prefix);
    virtual ~DocumentNumber() = default;

    // The number after the numerically highest sequence of the prefix and day
    // among the numbers given; other days, other prefixes and sequences that
    // are not digits are passed over. Past 999 the sequence simply grows.
    static QString nextAfter(const QString &prefix, const QDate &day, const QStringList &numbers);

    // Issues the next number of the day and registers it in the counter
    // table, inside the caller's open transaction, so a rollback frees it
    // again. A number another workstation registered meanwhile is passed over
    // for the next one. Throws DbError.
    QString issue(const QDate &day = QDate::currentDate());

protected:
    // The registered numbers of the prefix and day (and perhaps a few that
    // only look alike; nextAfter sorts them out).
    virtual QStringList numbersOfDay(const QDate &day);

private:
    bool tryRegister(const QString &number);

    Database &m_db;
    QString m_table;
    QString m_column;
    QString m_prefix;
};
