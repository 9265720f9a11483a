#pragma once

#include "Database.h"
#include "DbTransaction.h"
#include "Sql.h"

#include <utility>

class Database;

namespace dbtx {

// How often one transaction body runs at most.
inline constexpr int maxRuns = 5;

// Waits a little before run number `nextRun` (2, 3, ...): longer each time,
// with some jitter so that two workstations that collided do not collide
// again in step.
void pauseBeforeRun(int nextRun);

// Runs body(DbTransaction &) in a new write transaction and returns what it
// returns. The body commits; leaving it without a commit rolls back. When
// the server aborted the transaction for a deadlock or a serialization
// failure, the body runs again from its start, up to maxRuns times, before
// the failure is thrown. So a body changes nothing but the database before
// it returns: no window state, and every variable it sets is set afresh.
//
// Waiting for a lock or for SQLite's writer is not repeated here: the
// session's lock limit or busy timeout has already waited as long as it may.
template <typename Body>
auto runTransaction(Database &db, Body &&body) -> decltype(body(std::declval<DbTransaction &>()))
{
    for (int run = 1;; ++run) {
        try {
            // The server answers in time from the begin to the commit, in
            // the statements and between them.
            ServerWait wait(db);
            DbTransaction transaction(db);
            return body(transaction);
        } catch (const DbError &e) {
            if (!e.retryable() || run >= maxRuns)
                throw;
        }
        pauseBeforeRun(run + 1);
    }
}

} // namespace dbtx
