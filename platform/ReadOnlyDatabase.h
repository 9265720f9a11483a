#pragma once

#include <QString>

class Database;

// Whether a connected database accepts no changes: a SQLite file, or the
// folder its journal goes into, that may not be written; a PostgreSQL
// server that is a standby or starts every transaction read-only.
bool isReadOnlyDatabase(Database &db);

// What the start tells the user about such a database.
QString readOnlyDatabaseText();
