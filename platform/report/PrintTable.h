#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class Database;

namespace printtable {

// Fills a print table with rows (values in the order of the columns), reads
// every row back for the report and empties the table again, all in one
// transaction: another workstation printing from the same table at the same
// time never sees these rows, and this print never sees its. The rows come
// back keyed by the column names as given here. On a failure everything is
// rolled back (the table is as before) and DbError is thrown.
QList<QVariantMap> fillReadAndEmpty(Database &db, const QString &table, const QStringList &columns,
                                    const QList<QVariantList> &rows);

} // namespace printtable
