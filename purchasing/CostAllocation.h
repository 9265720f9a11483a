#pragma once

#include "GoodsReceiptLine.h"

#include <QList>
#include <QString>

#include <optional>

class Database;
struct CompanyRow;

// The own company's multipliers from cost price to the three sale prices
// (1.3 = 30 % above cost).
struct PriceFactors {
    double retail = 0;
    double job = 0;
    double minp = 0;

    // Each factor rounded to one decimal; 0 without a company row or for a
    // factor that is not set. Throws DbError.
    static PriceFactors read(Database &db);
    static PriceFactors fromCompany(const std::optional<CompanyRow> &company);

    // A factor as the pricing dialog shows it: percent above cost.
    static double markupOf(double factor) { return (factor - 1) * 100; }
};

struct SalePrices {
    double retail = 0;
    double job = 0;
    double minprice = 0;
};

struct AllocationResult {
    bool ok = true;
    QString message; // why nothing was allocated; title "系统信息"
    QList<GoodsReceiptLine> lines;
};

// Spreads a receipt's extra cost (费用) over its lines in proportion to
// their purchase amounts, giving each line its cost price, and derives the
// sale prices from it. A division whose divisor is 0 is refused with a
// message and changes no line.
class CostAllocation
{
public:
    static QString zeroAmountMessage() { return QStringLiteral("进货金额合计为0，不能分摊费用! "); }
    static QString zeroQuantityMessage() { return QStringLiteral("进货数量为0，不能分摊费用! "); }

    // 核价: from the lines' amounts and local prices as they stand, at full
    // precision.
    static AllocationResult price(const QList<GoodsReceiptLine> &lines, double cost, const PriceFactors &factors);

    // A save of lines not priced since: local price = price x rate and
    // amount = quantity x local price first, then as price(), with the save's
    // rounding (prices to 2 decimals, amounts to 4).
    static AllocationResult recompute(const QList<GoodsReceiptLine> &lines, double cost, const PriceFactors &factors);

    // The pricing dialog's markups in percent on a cost price, to 2 decimals.
    static SalePrices byMarkups(double pricecost, double retailMarkup, double jobMarkup, double minMarkup);
};
