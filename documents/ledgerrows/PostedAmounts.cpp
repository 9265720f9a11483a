/*
 * Checks a line in two steps: first that its figures are finite, then that no amount is wrongly 0.
 */
#include "PostedAmounts.h"

#include "NumberFormat.h"

#include <cmath>

namespace postedamount {

namespace {

QString named(const Line &line)
{
    return QStringLiteral("第%1行（%2）").arg(line.number).arg(line.model);
}

} // namespace

QString cause(const Line &line)
{
    bool finite = true;
    // The product is tested too, since finite factors can overflow: 1e308 times 10 is infinite.
    for (const auto &[price, amount] : line.priced)
        finite = finite && std::isfinite(price) && std::isfinite(amount) && std::isfinite(price * line.quantity);
    for (double figure : line.figures)
        finite = finite && std::isfinite(figure);
    if (!finite)
        return named(line) + QStringLiteral("的单价或金额不是有效的数值。");
    // Price 0.001 times 3 rounds to 0, so amount 0 passes; 2.5 times 4 refuses it.
    for (const auto &[price, amount] : line.priced) {
        // An amount that rounds to nothing in cents may well be 0.
        if (amount == 0 && numfmt::roundTo(price * line.quantity, 2) != 0)
            return named(line) + QStringLiteral("的金额为0，与单价和数量不符。");
    }
    return {};
}

} // namespace postedamount
