#include "PartyIds.h"

#include "Database.h"
#include "Sql.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace partyids {

QString nextAfter(const QString &prefix, const QDate &day, const QStringList &ids)
{
    const QString stem = prefix + day.toString(QStringLiteral("yyyyMMdd"));
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(stem) + QStringLiteral("([0-9]+)$"));
    qulonglong largest = 0;
    for (const QString &id : ids) {
        const QRegularExpressionMatch m = pattern.match(id.trimmed());
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const qulonglong n = m.captured(1).toULongLong(&ok);
        if (ok && n > largest)
            largest = n;
    }
    return stem + QStringLiteral("%1").arg(largest + 1, 3, 10, QLatin1Char('0'));
}

QString next(Database &db, PartyKind kind, const QDate &day)
{
    const PartySpec &spec = partySpec(kind);
    // The prefixes hold "_", a LIKE wildcard of its own.
    QString stem = spec.idPrefix + day.toString(QStringLiteral("yyyyMMdd"));
    stem.replace(QLatin1Char('!'), QStringLiteral("!!")).replace(QLatin1Char('_'), QStringLiteral("!_")).replace(
        QLatin1Char('%'), QStringLiteral("!%"));
    QSqlQuery q = sql::exec(db,
                            QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ? ESCAPE '!'").arg(spec.idColumn, spec.table),
                            QVariantList{stem + QLatin1Char('%')});
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    return nextAfter(spec.idPrefix, day, ids);
}

} // namespace partyids
