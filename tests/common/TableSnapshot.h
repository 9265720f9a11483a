#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

namespace testdb {

// The rows of a query as "a|b|c", alike on every engine, NULL as "null".
QStringList rows(Database &db, const QString &select, const QVariantList &values = {});

// Every row of the tables as "table:a|b|c", the tables in the order given and
// each one's rows sorted: equal snapshots before and after an action prove
// that it wrote nothing.
QStringList snapshot(Database &db, const QStringList &tables);

} // namespace testdb
