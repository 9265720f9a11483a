/*
 * Converts between transfer-in lines and goods receipt lines, so that the receipt code does the
 * reading and showing of grid cells. Input is parsed as a receipt line and copied across; output
 * takes the opposite way through shownCells. No value is computed or checked here.
 */
#include "TransferInGrid.h"

#include "GridLines.h"

namespace movein {

namespace {

// Copies field by field and must stay the mirror of toReceipt. A field added to only one of them
// would be lost when a line goes to the grid and back.
TransferInLine fromReceipt(const GoodsReceiptLine &g)
{
    TransferInLine l;
    l.model = g.model;
    l.company = g.company;
    l.depot = g.depot;
    l.unit = g.unit;
    l.pack = g.pack;
    l.bearingClass = g.bearingClass;
    l.quantity = g.quantity;
    l.inquantity = g.inquantity;
    l.price = g.price;
    l.rate = g.rate;
    l.inprice = g.inprice;
    l.pricecost = g.pricecost;
    l.retail = g.retail;
    l.job = g.job;
    l.minprice = g.minprice;
    l.taskman = g.taskman;
    l.total = g.total;
    l.costtotal = g.costtotal;
    l.stocktime = g.stocktime;
    return l;
}

GoodsReceiptLine toReceipt(const TransferInLine &l)
{
    GoodsReceiptLine g;
    g.model = l.model;
    g.company = l.company;
    g.depot = l.depot;
    g.unit = l.unit;
    g.pack = l.pack;
    g.bearingClass = l.bearingClass;
    g.quantity = l.quantity;
    g.inquantity = l.inquantity;
    g.price = l.price;
    g.rate = l.rate;
    g.inprice = l.inprice;
    g.pricecost = l.pricecost;
    g.retail = l.retail;
    g.job = l.job;
    g.minprice = l.minprice;
    g.taskman = l.taskman;
    g.total = l.total;
    g.costtotal = l.costtotal;
    g.stocktime = l.stocktime;
    return g;
}

} // namespace

TransferInLine lineFromCells(const QStringList &cells)
{
    return fromReceipt(GoodsReceiptLine::fromCells(cells));
}

TransferInLine lineFromGrid(const GridLines &lines, int row)
{
    return fromReceipt(GoodsReceiptLine::fromGrid(lines, row));
}

// Prices and totals are shown as the line holds them, so a line has to be priced before it comes
// here if the grid is to show current figures.
QStringList lineToCells(const TransferInLine &line)
{
    return shownCells(toReceipt(line));
}

} // namespace movein
