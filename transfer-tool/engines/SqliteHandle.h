#pragma once

#include "Sql.h"

struct sqlite3;
class Database;

namespace vess {

// The sqlite3 connection behind a QSQLITE database, so that bulk rows can be
// read and written without a QVariant per value; null for other drivers.
// Qt's driver links the same system libsqlite3 as we do.
sqlite3 *sqliteHandle(Database &db);

// The connection's last error as the rest of the program reports SQLite
// errors: its message, the extended result code as the native code.
DbError sqliteError(sqlite3 *db);

// A SQLite file's refusal as the user reads it: the file named first,
// unless the text names it already.
QString namingFile(const QString &path, const QString &why);

} // namespace vess
