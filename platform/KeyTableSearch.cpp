/*
 * Looks up a text in a key table and returns the distinct first-column values of the matching
 * keys, or nullopt when the dialect gives no condition for the text. An empty list is a real
 * answer: no key matches.
 */
#include "KeyTableSearch.h"

#include "Database.h"
#include "Sql.h"

#include <QSqlQuery>

std::optional<QVariantList> keysContaining(Database &db, const KeyTableDef &keys, const QString &text, int limit)
{
    QVariantList values;
    const QString condition = db.dialect().keysContaining(keys, text, &values);
    if (condition.isEmpty())
        return std::nullopt;
    const QString first = keys.columns.first();
    // One row more than the limit is requested to detect an overflow: with limit 50, a 51st row
    // means nullopt, not a shortened list.
    QSqlQuery q = sql::exec(db,
                            db.dialect().limitRows(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 ORDER BY %1")
                                                       .arg(first, keys.name, condition),
                                                   limit + 1),
                            values);
    QVariantList found;
    while (q.next())
        found << q.value(0);
    if (found.size() > limit)
        return std::nullopt;
    return found;
}
