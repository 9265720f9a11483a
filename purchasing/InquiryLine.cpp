/*
 * Converts an inquiry line to and from the text cells of a grid row, with both directions using
 * the same column positions.
 */
#include "InquiryLine.h"

#include "GridCells.h"
#include "PurchaseLineGrid.h"

using namespace purchasegrid::inquiry;

InquiryLine InquiryLine::fromCells(const QStringList &cells)
{
    InquiryLine l;
    l.model = gridcells::text(cells, Model);
    l.company = gridcells::text(cells, Company);
    l.quantity = gridcells::wholeNumber(cells, Quantity);
    l.pack = gridcells::text(cells, Pack);
    l.unit = gridcells::text(cells, Unit);
    l.remark = gridcells::text(cells, Remark);
    return l;
}

QStringList InquiryLine::toCells() const
{
    // Creates the full row of empty strings first, so every indexed assignment is in range and
    // columns not set below stay empty.
    QStringList cells(ColumnCount);
    cells[Model] = model;
    cells[Company] = company;
    cells[Quantity] = QString::number(quantity);
    cells[Pack] = pack;
    cells[Unit] = unit;
    cells[Remark] = remark;
    return cells;
}
