#pragma once

#include "Sql.h"

#include <QByteArray>

#include <utility>
#include <vector>

class Database;
typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace vess {

// The libpq connection behind a QPSQL database, so that bulk rows can be
// read and written by COPY without a QVariant per value; null for other
// drivers.
PGconn *postgresHandle(Database &db);

// A failure of the connection or of a statement's result (null: the
// connection's last message), as the rest of the program reports
// PostgreSQL errors.
DbError postgresError(PGconn *connection, const PGresult *result);

// The type of each column a SELECT gives, and what a column's values look
// like in COPY's text format on a connection: built-in types, with the
// settings that shape their text. Two connections whose forms are equal
// read each other's COPY text as the same values.
struct PostgresCopyForms {
    std::vector<std::pair<unsigned, int>> types;   // type and modifier
    QByteArray settings;
    // Every type built in and written the same way by any server.
    bool builtIn() const;
    bool operator==(const PostgresCopyForms &) const = default;
};
// No types when there is no connection or the statement fails (which leaves
// the connection's transaction failed).
PostgresCopyForms postgresCopyForms(PGconn *connection, const QByteArray &select);

} // namespace vess
