/*
 * Converts a receiving line between the texts of a grid row and typed values. The column enum is
 * the one mapping for both directions, and the grid variants only copy cells to or from the list
 * that fromCells and toCells work on.
 */
#include "ReceivingLine.h"

#include "GridLines.h"
#include "NumberFormat.h"
#include "NumberText.h"

using namespace receivinggrid;
using gridcells::date;
using gridcells::dateText;
using gridcells::number;
using gridcells::wholeNumber;

namespace {

QString cell(const QStringList &cells, int column)
{
    return gridcells::text(cells, column);
}

} // namespace

// Total and costtotal are taken from their cells and not worked out again, so a changed quantity
// or price cell needs its amounts refreshed before the row is read. The line is built locally, so
// a cell that throws leaves the caller without a half-filled one.
ReceivingLine ReceivingLine::fromCells(const QStringList &cells)
{
    ReceivingLine line;
    line.model = cell(cells, Model);
    line.company = cell(cells, Company);
    line.quantity = wholeNumber(cells, Quantity);
    line.depot = cell(cells, Depot);
    line.unit = cell(cells, Unit);
    line.pack = cell(cells, Pack);
    line.bearingClass = cell(cells, Class);
    line.inquantity = wholeNumber(cells, InQuantity);
    line.price = number(cells, Price);
    line.rate = number(cells, Rate);
    line.inprice = number(cells, InPrice);
    line.pricecost = number(cells, PriceCost);
    line.retail = number(cells, Retail);
    line.job = number(cells, Job);
    line.minprice = number(cells, MinPrice);
    line.taskman = cell(cells, Taskman);
    line.total = number(cells, Total);
    line.costtotal = number(cells, CostTotal);
    line.stocktime = date(cells, StockTime);
    return line;
}

// The list is sized first because the cells are assigned by index. A quantity of 0 comes out as
// "0", so a blank quantity cell does not stay blank after a round trip.
QStringList ReceivingLine::toCells() const
{
    QStringList cells(ColumnCount);
    cells[Model] = model;
    cells[Company] = company;
    cells[Quantity] = QString::number(quantity);
    cells[Depot] = depot;
    cells[Unit] = unit;
    cells[Pack] = pack;
    cells[Class] = bearingClass;
    cells[InQuantity] = QString::number(inquantity);
    cells[Price] = numfmt::formatGeneral(price);
    cells[Rate] = numfmt::formatGeneral(rate);
    cells[InPrice] = numfmt::formatGeneral(inprice);
    cells[PriceCost] = numfmt::formatGeneral(pricecost);
    cells[Retail] = numfmt::formatGeneral(retail);
    cells[Job] = numfmt::formatGeneral(job);
    cells[MinPrice] = numfmt::formatGeneral(minprice);
    cells[Taskman] = taskman;
    cells[Total] = numfmt::formatGeneral(total);
    cells[CostTotal] = numfmt::formatGeneral(costtotal);
    cells[StockTime] = stocktime.isValid() ? dateText(stocktime) : QString();
    return cells;
}

// Reading starts at column 0, though the line number is not used, so that list positions equal the
// enum values.
ReceivingLine ReceivingLine::fromGrid(const GridLines &grid, int row)
{
    QStringList cells;
    for (int col = 0; col < ColumnCount; ++col)
        cells << grid.cell(col, row);
    return fromCells(cells);
}

// Writes Model to StockTime only: toCells leaves the line number empty, and copying that cell
// would wipe the one in the grid.
void ReceivingLine::toGrid(GridLines &grid, int row) const
{
    const QStringList cells = toCells();
    for (int col = Model; col <= StockTime; ++col)
        grid.setCell(col, row, cells.at(col));
}
