#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class Database;

namespace sql {

// Columns with their values, written side by side so that a long insert
// cannot pair a value with the wrong column.
using ColumnValues = QList<std::pair<QString, QVariant>>;

// Inserts one row; throws DbError.
void insertRow(Database &db, const QString &table, const ColumnValues &row);

} // namespace sql
