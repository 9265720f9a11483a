#pragma once

class Database;
class SchemaCatalogue;

// The own-company table mycompany: at most one row.
void registerCompanyTables(SchemaCatalogue &catalogue);

namespace mycompany {

// True when the own-company row has been set. Throws DbError.
bool exists(Database &db);

} // namespace mycompany
