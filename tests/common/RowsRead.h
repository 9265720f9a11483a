#pragma once

#include "Database.h"
#include "Sql.h"

#include <QSqlDriver>
#include <QtGlobal>

#include <dlfcn.h>

// How much reading a piece of work costs the database engine, without timing
// anything: PostgreSQL counts the rows its scans read per table; SQLite counts
// the virtual-machine steps of every statement, which grow with the rows a
// statement visits.
namespace rowsread {

// Adds count rows to a table; the values are expressions over n = 1..count.
inline void fill(Database &db, const QString &table, const QString &columns, const QString &values, int count)
{
    sql::exec(db, QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) "
                                 "INSERT INTO %2 (%3) SELECT %4 FROM seq")
                      .arg(count)
                      .arg(table, columns, values));
}

// Statistics for the planners, as a grown database has them.
inline void analyze(Database &db)
{
    sql::exec(db, QStringLiteral("ANALYZE"));
}

class Counter
{
public:
    explicit Counter(Database &db)
        : m_db(db)
    {
        if (isPostgres())
            m_start = postgresRowsRead();
        else
            traceSqlite(true);
    }
    ~Counter()
    {
        if (!isPostgres())
            traceSqlite(false);
    }
    Counter(const Counter &) = delete;
    Counter &operator=(const Counter &) = delete;

    // Since the counter was made; -1 when the engine cannot tell.
    qint64 rowsRead()
    {
        if (isPostgres())
            return postgresRowsRead() - m_start;
        return m_sqliteReady ? m_steps : -1;
    }

private:
    bool isPostgres() const { return m_db.dialect().name() == QLatin1String("POSTGRES"); }

    qint64 postgresRowsRead()
    {
        // Counts reach the statistics when the session next goes idle.
        sql::exec(m_db, QStringLiteral("SELECT pg_stat_force_next_flush()"));
        return sql::scalar(m_db, QStringLiteral("SELECT COALESCE(SUM(seq_tup_read), 0) + COALESCE(SUM(idx_tup_fetch), 0) "
                                                "FROM pg_stat_user_tables"))
            .toLongLong();
    }

    // The driver's own libsqlite3, reached at run time, so the build needs
    // no SQLite headers.
    using TraceFn = int (*)(void *, unsigned, int (*)(unsigned, void *, void *, void *), void *);
    using StmtStatusFn = int (*)(void *, int, int);
    static constexpr unsigned kTraceProfile = 0x02; // SQLITE_TRACE_PROFILE
    static constexpr int kVmStep = 4;              // SQLITE_STMTSTATUS_VM_STEP

    static int onStatementDone(unsigned type, void *self, void *statement, void *)
    {
        auto *counter = static_cast<Counter *>(self);
        if (type == kTraceProfile)
            counter->m_steps += counter->m_stmtStatus(statement, kVmStep, 1);
        return 0;
    }

    void traceSqlite(bool on)
    {
        const QVariant handle = m_db.handle().driver()->handle();
        void *library = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0 || !library)
            return;
        auto trace = reinterpret_cast<TraceFn>(dlsym(library, "sqlite3_trace_v2"));
        m_stmtStatus = reinterpret_cast<StmtStatusFn>(dlsym(library, "sqlite3_stmt_status"));
        void *connection = *static_cast<void *const *>(handle.constData());
        if (trace && m_stmtStatus && connection) {
            trace(connection, on ? kTraceProfile : 0, on ? &Counter::onStatementDone : nullptr, on ? this : nullptr);
            m_sqliteReady = on;
        }
        dlclose(library);
    }

    Database &m_db;
    qint64 m_start = 0;
    qint64 m_steps = 0;
    bool m_sqliteReady = false;
    StmtStatusFn m_stmtStatus = nullptr;
};

} // namespace rowsread
