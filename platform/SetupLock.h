#pragma once

class Database;

// Serializes the one-time set-up work of programs starting on one database
// at once (building the schema, making the first administrator): call it
// inside a write transaction, then read again what the work depends on. The
// lock is held until the transaction ends. Throws DbError.
void holdSetupLock(Database &db);
