/*
 * Measures the reading done between a Counter's construction and a call of rowsRead. On PostgreSQL
 * it subtracts two readings of the server's statistics; otherwise it hooks a trace callback into
 * the SQLite connection and adds up steps as statements finish. The two units differ, so compare
 * figures from one engine only.
 */
#include "RowsRead.h"

#include "Database.h"
#include "Sql.h"

#include <QSqlDriver>

#include <dlfcn.h>

namespace rowsread {
namespace {

// The driver's own libsqlite3, reached at run time, so the build needs no
// SQLite headers.
using TraceFn = int (*)(void *, unsigned, int (*)(unsigned, void *, void *, void *), void *);
constexpr unsigned kTraceProfile = 0x02; // SQLITE_TRACE_PROFILE
constexpr int kVmStep = 4;               // SQLITE_STMTSTATUS_VM_STEP

} // namespace

void fill(Database &db, const QString &table, const QString &columns, const QString &values, int count)
{
    // The sequence yields its first row before the limit is tested, so count must be at least 1.
    sql::exec(db, QStringLiteral("WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < %1) "
                                 "INSERT INTO %2 (%3) SELECT %4 FROM seq")
                      .arg(count)
                      .arg(table, columns, values));
}

void analyze(Database &db)
{
    sql::exec(db, QStringLiteral("ANALYZE"));
}

// On SQLite the connection keeps a pointer to this object until the destructor takes the callback
// off, so the counter must end before the database does.
Counter::Counter(Database &db)
    : m_db(db)
{
    if (isPostgres())
        m_start = postgresRowsRead();
    else
        traceSqlite(true);
}

Counter::~Counter()
{
    if (!isPostgres())
        traceSqlite(false);
}

qint64 Counter::rowsRead()
{
    if (isPostgres())
        return postgresRowsRead() - m_start;
    return m_sqliteReady ? m_steps : -1;
}

bool Counter::isPostgres() const
{
    return m_db.dialect().name() == QLatin1String("POSTGRES");
}

// Sums over all user tables of the database, so reads by other sessions count too.
qint64 Counter::postgresRowsRead()
{
    // Counts reach the statistics when the session next goes idle.
    sql::exec(m_db, QStringLiteral("SELECT pg_stat_force_next_flush()"));
    return sql::scalar(m_db, QStringLiteral("SELECT COALESCE(SUM(seq_tup_read), 0) + COALESCE(SUM(idx_tup_fetch), 0) "
                                            "FROM pg_stat_user_tables"))
        .toLongLong();
}

int Counter::onStatementDone(unsigned type, void *self, void *statement, void *)
{
    auto *counter = static_cast<Counter *>(self);
    // The last argument resets the statement's count, so a prepared statement run again adds only
    // its new steps.
    if (type == kTraceProfile)
        counter->m_steps += counter->m_stmtStatus(statement, kVmStep, 1);
    return 0;
}

void Counter::traceSqlite(bool on)
{
    const QVariant handle = m_db.handle().driver()->handle();
    // RTLD_NOLOAD finds the library only if it is already loaded.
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

} // namespace rowsread
