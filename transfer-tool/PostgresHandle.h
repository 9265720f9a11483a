#pragma once

#include "Sql.h"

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

} // namespace vess
