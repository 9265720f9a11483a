#pragma once

#include "DbTransaction.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Database;

// Fast inserts of many rows into one table: one prepared statement of many
// rows (INSERT ... VALUES (...), (...), ...) executed again and again.
class BulkInsert
{
public:
    BulkInsert(Database &db, const QString &table, const QStringList &columns);

    // One row, values in the order of the columns. Throws DbError.
    void add(const QVariantList &row);
    // Writes the rows still waiting for a full statement. Throws DbError.
    void flush();

    qint64 rowsWritten() const { return m_written; }

private:
    QString statementFor(int rows) const;
    void execute(QSqlQuery &query, int rows);

    Database &m_db;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    std::optional<QSqlQuery> m_full;
    QVariantList m_pending;
    qint64 m_written = 0;
};

// A long load in transactions of a bounded size: neither engine has to hold
// millions of changed rows in one transaction.
class ChunkedTransaction
{
public:
    ChunkedTransaction(Database &db, QList<BulkInsert *> inserts, int rowsPerCommit = 100000);
    ~ChunkedTransaction();
    ChunkedTransaction(const ChunkedTransaction &) = delete;
    ChunkedTransaction &operator=(const ChunkedTransaction &) = delete;

    // Counts rows added to the inserts; commits and begins anew past the bound.
    void added(int rows = 1);
    // Flushes every insert and commits. Throws DbError.
    void commit();

private:
    Database &m_db;
    QList<BulkInsert *> m_inserts;
    int m_rowsPerCommit;
    int m_sinceCommit = 0;
    std::optional<DbTransaction> m_transaction;
};
