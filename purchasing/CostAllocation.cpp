/*
 * Turns purchase lines and one extra cost into cost and sale prices. Both public calculations end
 * in allocate and differ in the rounding function they pass; recompute also rebuilds local price
 * and amount first. The work is done on copies, so a refusal returns an empty list and leaves the
 * caller's lines as they were.
 */
#include "CostAllocation.h"

#include "CompanyRecord.h"
#include "NumberFormat.h"

namespace {

double factorOf(const QString &text)
{
    bool ok = false;
    const std::optional<double> value = CompanyRecord::parseFactor(text, &ok);
    return ok && value ? numfmt::roundTo(*value, 1) : 0.0;
}

using Round = double (*)(double value, int decimals);

double exact(double value, int) { return value; }

AllocationResult allocate(QList<GoodsReceiptLine> lines, double cost, const PriceFactors &factors, Round round)
{
    double sum = 0;
    for (const GoodsReceiptLine &line : lines)
        sum += line.total;
    // Without a cost nothing is divided, so a zero sum passes and the lines still get their
    // prices.
    if (cost != 0 && sum == 0)
        return {false, CostAllocation::zeroAmountMessage(), {}};
    for (GoodsReceiptLine &line : lines) {
        // Amounts 100 and 300 with cost 40 give shares 10 and 30; ten pieces at 10 in the first
        // line then cost 11 each.
        const double share = cost != 0 ? line.total / sum * cost : 0.0;
        if (share != 0 && line.quantity == 0)
            return {false, CostAllocation::zeroQuantityMessage(), {}};
        const double perUnit = share != 0 ? share / line.quantity : 0.0;
        line.pricecost = round(line.inprice + perUnit, 2);
        line.costtotal = round(line.total + share, 4);
        // Built on the cost price as rounded above; a factor of 0 gives a sale price of 0.
        line.retail = round(line.pricecost * factors.retail, 2);
        line.job = round(line.pricecost * factors.job, 2);
        line.minprice = round(line.pricecost * factors.minp, 2);
    }
    return {true, {}, lines};
}

} // namespace

PriceFactors PriceFactors::read(Database &db)
{
    return fromCompany(CompanyRecord(db).read());
}

PriceFactors PriceFactors::fromCompany(const std::optional<CompanyRow> &company)
{
    if (!company)
        return {};
    return {factorOf(company->retail), factorOf(company->job), factorOf(company->minp)};
}

AllocationResult CostAllocation::price(const QList<GoodsReceiptLine> &lines, double cost, const PriceFactors &factors)
{
    return allocate(lines, cost, factors, exact);
}

AllocationResult CostAllocation::recompute(const QList<GoodsReceiptLine> &lines, double cost, const PriceFactors &factors)
{
    QList<GoodsReceiptLine> recomputed = lines;
    for (GoodsReceiptLine &line : recomputed) {
        // Must precede the amount, which uses this rounded price; allocate then shares by the new
        // amounts.
        line.inprice = numfmt::roundTo(line.price * line.rate, 2);
        line.total = numfmt::roundTo(line.quantity * line.inprice, 4);
    }
    return allocate(recomputed, cost, factors, numfmt::roundTo);
}

SalePrices CostAllocation::byMarkups(double pricecost, double retailMarkup, double jobMarkup, double minMarkup)
{
    // A cost of 10 with markup 30 gives 10 x 130 / 100 = 13.
    const auto priced = [pricecost](double markup) { return numfmt::roundTo(pricecost * (markup + 100) / 100, 2); };
    return {priced(retailMarkup), priced(jobMarkup), priced(minMarkup)};
}
