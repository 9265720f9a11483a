/*
 * Changes stock totals with single UPDATE statements and judges the outcome by the number of rows
 * changed, so no quantity is read first and written back later. Each statement addresses a row by
 * model, brand and warehouse, which the unique key on the table keeps to one row at most. No row
 * changed means a missing or too small total, which the methods answer in their own ways; several
 * rows raise DbError.
 */
#include "StockTotals.h"

#include "Database.h"
#include "Sql.h"

#include <algorithm>

QString StockKey::text() const
{
    return model + QStringLiteral(" / ") + company + QStringLiteral(" / ") + depot;
}

StockTotals::StockTotals(Database &db)
    : m_db(db)
{
}

// Another workstation may create the same total meanwhile: the insert then
// does nothing and the raise is tried again.
void StockTotals::raise(const StockKey &s, int quantity, const QString &unit, const QString &pack)
{
    const QString raise = QStringLiteral("UPDATE storage SET quantity = quantity + ? WHERE model = ? AND company = ? AND depot = ?");
    const QVariantList raiseValues{quantity, s.model, s.company, s.depot};
    int changed = sql::execCount(m_db, raise, raiseValues);
    if (changed == 0) {
        // With no columns to update, this inserts the bare key or does nothing. A count of 1 means
        // this call made the row, so its quantity is assigned, not added to.
        const QString create = m_db.dialect().upsert(
            QStringLiteral("storage"), {QStringLiteral("model"), QStringLiteral("company"), QStringLiteral("depot")}, {});
        if (sql::execCount(m_db, create, {s.model, s.company, s.depot}) == 1)
            changed = sql::execCount(m_db,
                                     QStringLiteral("UPDATE storage SET unit = ?, pack = ?, quantity = ? "
                                                    "WHERE model = ? AND company = ? AND depot = ?"),
                                     {unit, pack, quantity, s.model, s.company, s.depot});
        else
            changed = sql::execCount(m_db, raise, raiseValues);
    }
    if (changed != 1)
        throw DbError(QStringLiteral("stock total of %1 changed %2 rows").arg(s.text()).arg(changed));
}

// The check and the subtraction are one statement, so no other change can slip between them.
// Lowering a total of 5 by 5 leaves 0 and returns true; by 6 it matches no row.
bool StockTotals::lower(const StockKey &s, qint64 quantity)
{
    const int changed = sql::execCount(m_db,
                                       QStringLiteral("UPDATE storage SET quantity = quantity - ? "
                                                      "WHERE model = ? AND company = ? AND depot = ? AND quantity >= ?"),
                                       {quantity, s.model, s.company, s.depot, quantity});
    if (changed > 1)
        throw DbError(QStringLiteral("stock total of %1 changed %2 rows").arg(s.text()).arg(changed));
    return changed == 1;
}

bool StockTotals::raiseExisting(const StockKey &s, int quantity)
{
    const int changed = sql::execCount(m_db,
                                       QStringLiteral("UPDATE storage SET quantity = quantity + ? "
                                                      "WHERE model = ? AND company = ? AND depot = ?"),
                                       {quantity, s.model, s.company, s.depot});
    if (changed > 1)
        throw DbError(QStringLiteral("stock total of %1 changed %2 rows").arg(s.text()).arg(changed));
    return changed == 1;
}

void StockTotals::hold(QList<StockKey> stocks)
{
    // Equal keys must be neighbours for unique() to drop them, and the sorted order is the lock
    // order.
    std::sort(stocks.begin(), stocks.end());
    stocks.erase(std::unique(stocks.begin(), stocks.end()), stocks.end());
    for (const StockKey &s : stocks) {
        // Assigning the quantity to itself is still a write, so it takes the row's lock.
        const int changed = sql::execCount(m_db,
                                           QStringLiteral("UPDATE storage SET quantity = quantity "
                                                          "WHERE model = ? AND company = ? AND depot = ?"),
                                           {s.model, s.company, s.depot});
        if (changed > 1)
            throw DbError(QStringLiteral("stock total of %1 matched %2 rows").arg(s.text()).arg(changed));
    }
}
