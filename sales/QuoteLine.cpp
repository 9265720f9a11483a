/*
 * Converts a quotation line to and from grid cells and fixes how prices and amounts are rounded
 * and shown.
 */
#include "QuoteLine.h"

#include "GridCells.h"
#include "NumberFormat.h"

namespace quote {

double amountOf(double price, int quantity)
{
    // Rounding comes after the multiplication: 3 at 0.333 is 0.999 and becomes 1.00.
    return numfmt::roundTo(price * quantity, 2);
}

QString priceText(double price)
{
    // 1.5 survives rounding and shows as "1.50"; 1.2345 does not, so it takes the general format.
    return numfmt::roundTo(price, 2) == price ? numfmt::formatFixed(price, 2) : numfmt::formatGeneral(price);
}

QString amountText(double amount)
{
    return numfmt::formatFixed(amount, 2);
}

} // namespace quote

using namespace quote;

QuoteLine QuoteLine::fromCells(const QStringList &cells)
{
    QuoteLine line;
    line.model = gridcells::text(cells, Model);
    line.company = gridcells::text(cells, Company);
    line.price = gridcells::number(cells, Price);
    line.quantity = gridcells::wholeNumber(cells, Quantity);
    // The Amount cell is ignored.
    line.total = amountOf(line.price, line.quantity);
    line.unit = gridcells::text(cells, Unit);
    line.pack = gridcells::text(cells, Pack);
    line.remark = gridcells::text(cells, Delivery);
    return line;
}

QStringList QuoteLine::cells() const
{
    // Creates ten empty strings, so the indexed assignments below are valid.
    QStringList c(ColumnCount);
    c[Model] = model;
    c[Company] = company;
    c[Price] = priceText(price);
    c[Quantity] = QString::number(quantity);
    c[Amount] = amountText(total);
    c[Unit] = unit;
    c[Pack] = pack;
    c[Delivery] = remark;
    return c;
}
