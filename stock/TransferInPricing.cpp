/*
 * Prices the lines of a transfer in: converts each price at its rate, spreads the extra cost by
 * line amount and derives three sale prices from the resulting unit cost. The sale factors come
 * from the company record.
 */
#include "TransferInPricing.h"

#include "Database.h"
#include "NumberFormat.h"
#include "Sql.h"

#include <QSqlQuery>
#include <QVariant>

// Factors are kept to one decimal, so 1.32 works as 1.3.
SaleFactors SaleFactors::of(double retail, double job, double minp)
{
    return {numfmt::roundTo(retail, 1), numfmt::roundTo(job, 1), numfmt::roundTo(minp, 1)};
}

SaleFactors SaleFactors::read(Database &db)
{
    QSqlQuery q = sql::exec(db, db.dialect().limitRows(QStringLiteral("SELECT retail, job, minp FROM mycompany"), 1));
    if (!q.next())
        return {};
    return of(q.value(QStringLiteral("retail")).toDouble(), q.value(QStringLiteral("job")).toDouble(),
              q.value(QStringLiteral("minp")).toDouble());
}

TransferInPricing::TransferInPricing(SaleFactors factors)
    : m_factors(factors)
{
}

// Lines of 10 at 6.00 and 5 at 8.00, rate 1, total 60 and 40. An extra cost of 20 splits into 12
// and 8, giving unit costs of 7.20 and 9.60.
QString TransferInPricing::price(QList<TransferInPrice> &lines, double extraCost) const
{
    double sum = 0;
    for (const TransferInPrice &l : lines) {
        if (l.rate <= 0)
            return rateText();
        // Rounds exactly as the line totals below do, so the shares add up to the extra cost.
        sum += numfmt::roundTo(l.quantity * numfmt::roundTo(l.price * l.rate, 2), 4);
    }
    // Guards the divisions by sum and quantity before any line is changed. A cost of zero or less
    // is ignored.
    if (extraCost > 0) {
        if (sum <= 0)
            return costText();
        for (const TransferInPrice &l : lines) {
            if (l.quantity <= 0)
                return costText();
        }
    }
    for (TransferInPrice &l : lines) {
        l.inprice = numfmt::roundTo(l.price * l.rate, 2);
        l.total = numfmt::roundTo(l.quantity * l.inprice, 4);
        const double share = extraCost > 0 ? l.total / sum * extraCost : 0;
        // Rounded per piece, so it need not multiply back to costtotal: 3 at 1.00 with a share of
        // 1 cost 4.00 in total but 1.33 each.
        l.pricecost = numfmt::roundTo(l.inprice + (extraCost > 0 ? share / l.quantity : 0), 2);
        l.costtotal = numfmt::roundTo(l.total + share, 4);
        l.retail = numfmt::roundTo(l.pricecost * m_factors.retail, 2);
        l.job = numfmt::roundTo(l.pricecost * m_factors.job, 2);
        l.minprice = numfmt::roundTo(l.pricecost * m_factors.minp, 2);
    }
    return {};
}
