/*
 * Converts between the texts of a grid row and a ContractLine, cell by cell through the enum
 * Column. Writing a row shows the total held in the line, while reading one back ignores the
 * Amount cell.
 */
#include "ContractLine.h"

#include "GridCells.h"
#include "QuoteLine.h"

using namespace contract;

ContractLine ContractLine::fromCells(const QStringList &cells)
{
    ContractLine line;
    line.model = gridcells::text(cells, Model);
    line.company = gridcells::text(cells, Company);
    line.quantity = gridcells::wholeNumber(cells, Quantity);
    line.price = gridcells::number(cells, Price);
    // Price 2.50 and quantity 4 give 10.00, whatever the Amount cell says.
    line.total = quote::amountOf(line.price, line.quantity);
    line.unit = gridcells::text(cells, Unit);
    line.endtime = gridcells::date(cells, Arrival);
    return line;
}

QStringList ContractLine::cells() const
{
    QStringList c(ColumnCount);
    c[Model] = model;
    c[Company] = company;
    c[Quantity] = QString::number(quantity);
    c[Price] = quote::priceText(price);
    c[Amount] = quote::amountText(total);
    c[Unit] = unit;
    c[Arrival] = gridcells::dateText(endtime);
    return c;
}
