#pragma once

#include <QStringList>

class Database;

namespace staff {

// The 姓名 of every user in the server's order. Reads no other column, so
// no password leaves the table. Throws DbError.
QStringList names(Database &db);

} // namespace staff
