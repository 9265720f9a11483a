/*
 * Works out a party's next id from those already stored: next reads the ids that begin with the
 * kind's prefix and the day, and nextAfter trims them and continues the sequence.
 */
#include "PartyIds.h"

#include "Database.h"
#include "DocumentNumber.h"
#include "Sql.h"

#include <QSqlQuery>

namespace partyids {

QString nextAfter(const QString &prefix, const QDate &day, const QStringList &ids)
{
    // The same daily sequence as document numbers, without a counter table.
    QStringList trimmed;
    for (const QString &id : ids)
        trimmed << id.trimmed();
    return DocumentNumber::nextAfter(prefix, day, trimmed);
}

QString next(Database &db, PartyKind kind, const QDate &day)
{
    const PartyTable &parties = partyTable(kind);
    // The prefixes hold "_", a LIKE wildcard of its own.
    QString stem = parties.idPrefix + day.toString(QStringLiteral("yyyyMMdd"));
    // The escape character is doubled first; done last, it would also double the "!" just put
    // before "_". The stem "cl_20240105" becomes "cl!_20240105", so "_" matches only itself.
    stem.replace(QLatin1Char('!'), QStringLiteral("!!")).replace(QLatin1Char('_'), QStringLiteral("!_")).replace(
        QLatin1Char('%'), QStringLiteral("!%"));
    QSqlQuery q = sql::exec(db,
                            QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ? ESCAPE '!'").arg(parties.idColumn, parties.table),
                            QVariantList{stem + QLatin1Char('%')});
    QStringList ids;
    while (q.next())
        ids << q.value(parties.idColumn).toString();
    return nextAfter(parties.idPrefix, day, ids);
}

} // namespace partyids
