#pragma once

#include "SchemaTypes.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QString>

#include <memory>

// How long a session waits before it gives up, in seconds; 0 leaves the
// engine's own behaviour (on PostgreSQL: wait without limit).
struct SessionLimits {
    int connectSeconds = 0;   // reaching the server
    int lockSeconds = 0;      // waiting for a row or table another session holds
    int statementSeconds = 0; // one statement
    int busySeconds = 0;      // SQLite: waiting for another writer

    bool operator==(const SessionLimits &) const = default;
};

// A database object built beside the catalogue's tables, found by its kind
// and name in the engine's own catalogue.
struct SchemaObject {
    enum class Kind { Table, Index, Trigger };
    Kind kind = Kind::Table;
    QString name;
    QStringList statements; // that build it
    // Built only where SqlDialect::textIndexPossibleQuery says it can be.
    bool optional = false;
};

// The few things in which the engines differ. Everything else is portable SQL
// with bound parameters.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    // Builds the dialect of an alias driver (SQLITE, POSTGRES, ODBC); the
    // sub-dialect names the server behind ODBC ("SQLSERVER" or empty).
    static std::unique_ptr<SqlDialect> forDriver(const QString &driver, const QString &subDialect = {});

    virtual QString name() const = 0;
    virtual QString qtDriver() const = 0;

    virtual QString columnType(const ColumnDef &column) const = 0;
    QString columnDefinition(const ColumnDef &column) const;
    virtual QString createTable(const TableDef &table) const;
    virtual QString createIndex(const QString &table, const IndexDef &index) const;
    virtual bool partialIndexes() const { return true; }

    // First n rows of a SELECT ("SELECT ..." without a row limit).
    virtual QString limitRows(const QString &select, int n) const;
    // n rows of an ordered SELECT after skipping the first `skip`; the
    // SELECT ends in its ORDER BY.
    virtual QString pageRows(const QString &select, int skip, int n) const;
    // The rows whose columns come after the key's values in the columns'
    // ascending order (with orEqual: at or after them), for a page to seek
    // from along an index; the key's values are appended to values. Neither
    // columns nor key hold NULL.
    virtual QString rowsFrom(const QStringList &columns, const QVariantList &key, bool orEqual,
                             QVariantList *values) const;
    // NULL sorts before every value in an ascending order (PostgreSQL puts
    // it last).
    virtual bool nullsFirst() const { return false; }
    // Case-insensitive LIKE of an expression against a bound pattern.
    virtual QString likeInsensitive(const QString &expression, const QString &pattern) const;
    // The date expression moved by a number of days (an integer expression).
    virtual QString addDays(const QString &dateExpression, const QString &days) const = 0;
    // Row count of the whole result on every row, for print headers.
    virtual QString rowCountOfResult() const { return QStringLiteral("COUNT(*) OVER ()"); }
    // Insert or update one row by its key columns.
    virtual QString upsert(const QString &table, const QStringList &keyColumns,
                           const QStringList &valueColumns) const;
    // Deletes the rows meeting a condition and returns their columns, in one
    // statement, so no other session can change them in between.
    virtual QString deleteReturning(const QString &table, const QString &condition, const QStringList &columns) const;

    // Session settings after the connection opened.
    virtual void configureConnection(QSqlDatabase &db) const;
    // Starts a write transaction; false with the driver's error on failure.
    virtual bool beginTransaction(QSqlDatabase &db, QSqlError *error) const;
    // Commits it; false with the driver's error, its native code kept.
    virtual bool commitTransaction(QSqlDatabase &db, QSqlError *error) const;
    // The socket of an open connection to a server; -1 where there is none.
    virtual int socketOf(const QSqlDatabase &) const { return -1; }
    // Driver options set before the connection opens, and the statements
    // that set the session's limits after it opened.
    virtual QString connectOptions(const SessionLimits &) const { return {}; }
    virtual QStringList limitStatements(const SessionLimits &) const { return {}; }

    // One query of the engine's own catalogue giving the column "name" of
    // every table, or index, of the current schema; empty where we know no
    // such query. Reading it locks no table.
    virtual QString tableNamesQuery() const { return {}; }
    virtual QString indexNamesQuery() const { return {}; }
    // The same for columns: "table_name" and "name" of every column.
    virtual QString columnNamesQuery() const { return {}; }
    // The same for triggers.
    virtual QString triggerNamesQuery() const { return {}; }

    // What keeps a key table filled as its source's rows are written, and
    // its text index; empty where the engine keeps no key tables.
    virtual QList<SchemaObject> keyTableUpkeep(const KeyTableDef &) const { return {}; }
    // Fills a key table from its source's rows and brings its text index up
    // to date, after any of its upkeep was missing.
    virtual QStringList refillKeyTable(const KeyTableDef &) const { return {}; }
    // One row, one value: whether the optional upkeep can be built here.
    virtual QString textIndexPossibleQuery() const { return {}; }
    // The condition on a key table for its keys in which a column matches
    // likeInsensitive(column, "%text%"), or for a superset of them; empty
    // where the key table cannot serve the text.
    virtual QString keysContaining(const KeyTableDef &, const QString & /*text*/, QVariantList * /*values*/) const
    {
        return {};
    }

    // Inside a write transaction: waits for the lock of a bound key and holds
    // it until the transaction ends. Empty where beginning a write transaction
    // already keeps other writers out.
    virtual QString transactionLockStatement() const { return {}; }
};

class SqliteDialect : public SqlDialect
{
public:
    QString name() const override { return QStringLiteral("SQLITE"); }
    QString qtDriver() const override { return QStringLiteral("QSQLITE"); }
    QString columnType(const ColumnDef &column) const override;
    bool nullsFirst() const override { return true; }
    QString addDays(const QString &dateExpression, const QString &days) const override;
    void configureConnection(QSqlDatabase &db) const override;
    bool beginTransaction(QSqlDatabase &db, QSqlError *error) const override;
    bool commitTransaction(QSqlDatabase &db, QSqlError *error) const override;
    QStringList limitStatements(const SessionLimits &limits) const override;
    QString tableNamesQuery() const override;
    QString indexNamesQuery() const override;
    QString columnNamesQuery() const override;
    QString triggerNamesQuery() const override;
    QList<SchemaObject> keyTableUpkeep(const KeyTableDef &keys) const override;
    QStringList refillKeyTable(const KeyTableDef &keys) const override;
    QString keysContaining(const KeyTableDef &keys, const QString &text, QVariantList *values) const override;
};

class PostgresDialect : public SqlDialect
{
public:
    QString name() const override { return QStringLiteral("POSTGRES"); }
    QString qtDriver() const override { return QStringLiteral("QPSQL"); }
    QString columnType(const ColumnDef &column) const override;
    QString likeInsensitive(const QString &expression, const QString &pattern) const override;
    QString addDays(const QString &dateExpression, const QString &days) const override;
    QString tableNamesQuery() const override;
    QString indexNamesQuery() const override;
    QString columnNamesQuery() const override;
    QString triggerNamesQuery() const override;
    QList<SchemaObject> keyTableUpkeep(const KeyTableDef &keys) const override;
    QStringList refillKeyTable(const KeyTableDef &keys) const override;
    QString textIndexPossibleQuery() const override;
    QString keysContaining(const KeyTableDef &keys, const QString &text, QVariantList *values) const override;
    QString transactionLockStatement() const override;
    QString connectOptions(const SessionLimits &limits) const override;
    QStringList limitStatements(const SessionLimits &limits) const override;
    int socketOf(const QSqlDatabase &db) const override;
};

// Any ODBC source speaking SQL-92.
class OdbcDialect : public SqlDialect
{
public:
    QString name() const override { return QStringLiteral("ODBC"); }
    QString qtDriver() const override { return QStringLiteral("QODBC"); }
    QString columnType(const ColumnDef &column) const override;
    QString addDays(const QString &dateExpression, const QString &days) const override;
    bool partialIndexes() const override { return false; }
};

// SQL Server behind ODBC: TOP, IDENTITY, DATEADD, MERGE, OUTPUT.
class SqlServerDialect : public OdbcDialect
{
public:
    QString name() const override { return QStringLiteral("SQLSERVER"); }
    QString columnType(const ColumnDef &column) const override;
    QString createIndex(const QString &table, const IndexDef &index) const override;
    QString limitRows(const QString &select, int n) const override;
    QString pageRows(const QString &select, int skip, int n) const override;
    QString rowsFrom(const QStringList &columns, const QVariantList &key, bool orEqual,
                     QVariantList *values) const override;
    bool nullsFirst() const override { return true; }
    QString addDays(const QString &dateExpression, const QString &days) const override;
    QString upsert(const QString &table, const QStringList &keyColumns,
                   const QStringList &valueColumns) const override;
    QString deleteReturning(const QString &table, const QString &condition, const QStringList &columns) const override;
};
