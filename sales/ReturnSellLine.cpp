/*
 * Carries one return line between the texts of a grid row, its typed fields and the rounded form
 * that is stored. fromCells and toCells use the same column positions and have to change together.
 * rounded() works on a copy and gives the amount its final value.
 */
#include "ReturnSellLine.h"

#include "GridCells.h"
#include "NumberFormat.h"

using namespace returnsell;

ReturnSellLine ReturnSellLine::fromCells(const QStringList &cells)
{
    using gridcells::number;
    using gridcells::text;
    using gridcells::wholeNumber;
    ReturnSellLine line;
    line.model = text(cells, Model);
    line.company = text(cells, Company);
    line.unit = text(cells, Unit);
    line.depot = text(cells, Depot);
    line.quantity = wholeNumber(cells, Quantity);
    line.inprice = number(cells, Price);
    // Taken over as shown; rounded() replaces it before a save.
    line.sumtotal = number(cells, Amount);
    line.client = text(cells, Client);
    line.stockid = text(cells, StockRef);
    line.sequantity = wholeNumber(cells, SaleQuantity);
    line.seid = wholeNumber(cells, SaleLine);
    return line;
}

QStringList ReturnSellLine::toCells() const
{
    // Starts with 13 empty texts, so the line number and the unused column stay empty.
    QStringList cells(ColumnCount);
    cells[Model] = model;
    cells[Company] = company;
    cells[Unit] = unit;
    cells[Depot] = depot;
    cells[Quantity] = QString::number(quantity);
    cells[Price] = numfmt::formatFixed(inprice, 2);
    cells[Amount] = numfmt::formatFixed(sumtotal, 2);
    cells[Client] = client;
    cells[StockRef] = stockid;
    cells[SaleQuantity] = QString::number(sequantity);
    cells[SaleLine] = QString::number(seid);
    return cells;
}

ReturnSellLine ReturnSellLine::rounded() const
{
    ReturnSellLine line = *this;
    line.model = model.trimmed();
    line.company = company.trimmed();
    line.depot = depot.trimmed();
    line.client = client.trimmed();
    line.stockid = stockid.trimmed();
    line.inprice = numfmt::roundTo(inprice, 2);
    // Uses the price already rounded above, so the order of these two lines matters: 100 at 0.124
    // become 100 x 0.12 = 12.00, not 12.40.
    line.sumtotal = numfmt::roundTo(quantity * line.inprice, 2);
    return line;
}
