/*
 * Adds a signed amount to one party's stored balance with a single UPDATE, so the database does
 * the sum and no balance is read beforehand.
 */
#include "PartyBalances.h"

#include "Sql.h"

PartyBalances::PartyBalances(Database &db, PartyKind kind)
    : m_db(db)
    , m_kind(kind)
{
}

void PartyBalances::raise(const QString &name, double amount)
{
    const QString table = partyTable(m_kind).table;
    const int changed = sql::execCount(m_db,
                                       QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + party::balance
                                           + QStringLiteral(" = ") + party::balance + QStringLiteral(" + ? WHERE name = ?"),
                                       {amount, name});
    // The UPDATE has already run here, so undoing it falls to the caller's rollback.
    if (changed != 1)
        throw DbError(QStringLiteral("%1 %2 matched %3 rows").arg(table, name).arg(changed));
}
