#pragma once

#include <QString>
#include <QtGlobal>

class Database;

// How much reading a piece of work costs the database engine, without timing
// anything: PostgreSQL counts the rows its scans read per table; SQLite counts
// the virtual-machine steps of every statement, which grow with the rows a
// statement visits.
namespace rowsread {

// Adds count rows to a table; the values are expressions over n = 1..count.
void fill(Database &db, const QString &table, const QString &columns, const QString &values, int count);

// Statistics for the planners, as a grown database has them.
void analyze(Database &db);

class Counter
{
public:
    explicit Counter(Database &db);
    ~Counter();
    Counter(const Counter &) = delete;
    Counter &operator=(const Counter &) = delete;

    // Since the counter was made; -1 when the engine cannot tell.
    qint64 rowsRead();

private:
    using StmtStatusFn = int (*)(void *, int, int);

    bool isPostgres() const;
    qint64 postgresRowsRead();
    static int onStatementDone(unsigned type, void *self, void *statement, void *);
    void traceSqlite(bool on);

    Database &m_db;
    qint64 m_start = 0;
    qint64 m_steps = 0;
    bool m_sqliteReady = false;
    StmtStatusFn m_stmtStatus = nullptr;
};

} // namespace rowsread
