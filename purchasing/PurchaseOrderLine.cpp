/*
 * Converts one order line between grid cells and typed fields, with the order layout's enum as the
 * cell index, and rounds its money values. The amount is taken from its own cell, not recomputed
 * from quantity and price.
 */
#include "PurchaseOrderLine.h"

#include "GridCells.h"
#include "NumberFormat.h"
#include "PurchaseLineGrid.h"

using namespace purchasegrid::order;

PurchaseOrderLine PurchaseOrderLine::fromCells(const QStringList &cells)
{
    PurchaseOrderLine l;
    l.model = gridcells::text(cells, Model);
    l.company = gridcells::text(cells, Company);
    l.quantity = gridcells::wholeNumber(cells, Quantity);
    l.unitprice = gridcells::number(cells, UnitPrice);
    l.total = gridcells::number(cells, Total);
    l.bearingClass = gridcells::text(cells, Class);
    l.units = gridcells::text(cells, Unit);
    l.pack = gridcells::text(cells, Pack);
    l.endtime = gridcells::text(cells, EndTime);
    l.remark = gridcells::text(cells, Remark);
    return l;
}

QStringList PurchaseOrderLine::toCells() const
{
    // LineNo and Spare have no field and stay empty; a price of 2.5 becomes 2.50.
    QStringList cells(ColumnCount);
    cells[Model] = model;
    cells[Company] = company;
    cells[Quantity] = QString::number(quantity);
    cells[UnitPrice] = numfmt::formatFixed(unitprice, 2);
    cells[Total] = numfmt::formatFixed(total, 2);
    cells[Class] = bearingClass;
    cells[Unit] = units;
    cells[Pack] = pack;
    cells[EndTime] = endtime;
    cells[Remark] = remark;
    return cells;
}

PurchaseOrderLine PurchaseOrderLine::rounded() const
{
    // Works on a copy, so quantity and texts carry over unchanged.
    PurchaseOrderLine l = *this;
    l.unitprice = numfmt::roundTo(unitprice, 2);
    l.total = numfmt::roundTo(total, 2);
    return l;
}
