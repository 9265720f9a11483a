/*
 * Sets up the transfer-out grid and turns user input into TransferOutLine values. Input comes in
 * by two ways, a row of grid cells or a picked lot with typed quantity and price, and both end in
 * TransferOutDraft::price(), which derives the other unit price and the amounts. For the dialog,
 * refusal() comes first, since it turns down empty entries before the number parsing that
 * belowCost() and line() do at once.
 */
#include "TransferOutGrid.h"

#include "GridCells.h"
#include "NumberFormat.h"
#include "NumberText.h"

namespace moveout {

StringGrid::Setup gridSetup()
{
    using KeyFilter = StringGrid::KeyFilter;
    StringGrid::Setup s = baseSetup(QStringLiteral("调货毛利"), QStringLiteral("应交税额"));
    s.widths = {45, 120, 80, 60, 70, 80, 80, 50, 60, 70, 80, 80, 70, 70, 90};
    s.spareWidth = 5;
    s.keyFilters = {{Quantity, KeyFilter::Digits}, {NetPrice, KeyFilter::Decimal}, {GrossPrice, KeyFilter::Decimal}};
    s.pickers = {{Model, LineNo}};
    s.columnColours = {{Quantity, StringGrid::clInfoBk()}};
    s.questionTitle = QStringLiteral("Information");
    return s;
}

GridLines::RowTest completeLine()
{
    return GridLines::filled({Model, Company, Quantity});
}

// The amount cells are not read: net, gross and tax amounts are worked out anew by price(). The
// profit cell is taken over as it stands, since price() does not touch it.
TransferOutLine lineFromCells(const QStringList &cells, double ratePercent, PriceMode mode)
{
    TransferOutLine l;
    l.model = gridcells::text(cells, Model);
    l.company = gridcells::text(cells, Company);
    l.quantity = gridcells::wholeNumber(cells, Quantity);
    l.inprice = gridcells::number(cells, CostPrice);
    l.noprice = gridcells::number(cells, NetPrice);
    l.yesprice = gridcells::number(cells, GrossPrice);
    l.units = gridcells::text(cells, Unit);
    l.bearingClass = gridcells::text(cells, Class);
    l.depot = gridcells::text(cells, Depot);
    l.selltotal = gridcells::number(cells, Profit);
    l.stockid = gridcells::text(cells, StockRef);
    TransferOutDraft::price(l, ratePercent, mode);
    return l;
}

} // namespace moveout

namespace moveoutentry {

QString refusal(const QString &quantity, const QString &price, double stockTotal)
{
    if (quantity.trimmed().isEmpty() || price.trimmed().isEmpty())
        return emptyText();
    // A quantity equal to the stock is let through.
    if (numbertext::require(quantity.trimmed()) > stockTotal)
        return overStockText();
    return {};
}

bool belowCost(const QString &price, double averageCost)
{
    return numbertext::require(price.trimmed()) < averageCost;
}

TransferOutLine line(const LotOfLine &lot, const QString &quantity, const QString &price, double ratePercent,
                     PriceMode mode)
{
    TransferOutLine l;
    l.model = lot.model;
    l.company = lot.company;
    l.units = lot.units;
    l.bearingClass = lot.bearingClass;
    l.depot = lot.depot;
    l.inprice = numfmt::roundTo(lot.averageCost, 2);
    l.quantity = static_cast<int>(numbertext::require(quantity.trimmed()));
    // The typed price goes into the field that leads, and price() then overwrites the other one.
    const double typed = numbertext::require(price.trimmed());
    (mode == PriceMode::GrossLed ? l.yesprice : l.noprice) = typed;
    TransferOutDraft::price(l, ratePercent, mode);
    l.stockid = QStringLiteral("11");
    return l;
}

} // namespace moveoutentry
