#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <stdexcept>

class Database;

// Why a statement failed, as far as the user can do something about it.
enum class DbCause {
    Other,
    Deadlock,          // the server broke a circle of waits; running again may succeed
    Serialization,     // a concurrent change got in the way; running again may succeed
    Busy,              // another workstation holds the data longer than the lock limit
    ReadOnly,          // the database accepts no changes
    ConnectionLost,    // the server went away
    Unreachable,       // the server could not be reached, or not within the connect limit
    StatementTimeout,  // the statement ran past its limit
    CannotOpen,        // the database file could not be opened
    NoDriver,          // the engine's driver is not installed
    Refused,           // not a database the program may use; the text says why, in the user's words
    NoResponse,        // the server stopped answering; the connection was closed at the response limit
    DiskFull,          // no room left on the disk, or the database reached its size limit
    Corrupt,           // the database file is damaged
    NotADatabase,      // the file is not a database
    IoError,           // the disk failed to read or write the file
    Permission,        // the operating system denies access to the file
    OutOfMemory,
    FileReplaced,      // the database file was deleted or replaced while the program had it open
    PasswordMissing,   // the server asked for a password and none was given
    PasswordRefused,   // the server refused the password given
    ServerFull,        // the server takes no more connections
};

// A database failure, carrying the driver's own text and, where the driver
// gave one, its native error code and what that code means.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &text, DbCause cause = DbCause::Other, const QString &nativeCode = {});
    QString text() const { return m_text; }
    DbCause cause() const { return m_cause; }
    QString nativeCode() const { return m_nativeCode; }
    // A deadlock or serialization failure: the transaction may simply be run again.
    bool retryable() const { return m_cause == DbCause::Deadlock || m_cause == DbCause::Serialization; }

private:
    QString m_text;
    DbCause m_cause;
    QString m_nativeCode;
};

namespace sql {

// What a native error code of an engine (SQLITE, POSTGRES, ...) means.
DbCause causeOf(const QString &engine, const QString &nativeCode);

// Why a connection to an engine could not be opened, from the driver's
// text: the driver gives no native code for a failed open.
DbCause openFailureCause(const QString &engine, const QString &driverText);

// The failure of a query or of the connection as a DbError with its cause.
DbError errorOf(Database &db, const QSqlError &error);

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
