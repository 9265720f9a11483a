/*
 * Turns query results and whole tables into lists of text that tests can compare.
 */
#include "TableSnapshot.h"

#include "TestDatabase.h"

#include <algorithm>

namespace testdb {

QStringList rows(Database &db, const QString &select, const QVariantList &values)
{
    return rowTexts(db, select, values, QStringLiteral("null"));
}

QStringList snapshot(Database &db, const QStringList &tables)
{
    QStringList all;
    for (const QString &table : tables) {
        QStringList tableRows = rows(db, QStringLiteral("SELECT * FROM ") + table);
        // Without ORDER BY an engine may return rows in any order; sorting makes equal contents
        // give equal lists.
        std::sort(tableRows.begin(), tableRows.end());
        for (const QString &row : tableRows)
            all << table + QLatin1Char(':') + row;
    }
    return all;
}

} // namespace testdb
