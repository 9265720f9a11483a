/*
 * Turns one grid row of a loan return into a typed line and back, with the Column values as the
 * shared index both ways.
 */
#include "ReturnLoanLine.h"

#include "GridCells.h"

using namespace returnloan;

// The line number in column 0 is not read; what ties the row to its loan is the key in the last
// column.
ReturnLoanLine ReturnLoanLine::fromCells(const QStringList &cells)
{
    ReturnLoanLine l;
    l.model = gridcells::text(cells, Model);
    l.company = gridcells::text(cells, Company);
    l.quantity = gridcells::wholeNumber(cells, Quantity);
    l.remark = gridcells::text(cells, Remark);
    l.rltime = gridcells::text(cells, RlTime);
    l.taskman = gridcells::text(cells, Taskman);
    l.stockid = gridcells::text(cells, StockId);
    l.alquantity = gridcells::wholeNumber(cells, Returned);
    l.lent = gridcells::wholeNumber(cells, Lent);
    l.depot = gridcells::text(cells, Depot);
    l.stid = gridcells::wholeNumber(cells, Stid);
    l.loanmno = gridcells::wholeNumber(cells, LoanLineKey);
    return l;
}

QStringList ReturnLoanLine::toCells() const
{
    // Created at full width so that each assignment by index has a slot; the line number cell
    // stays empty.
    QStringList cells(ColumnCount);
    cells[Model] = model;
    cells[Company] = company;
    cells[Quantity] = QString::number(quantity);
    cells[Remark] = remark;
    cells[RlTime] = rltime;
    cells[Taskman] = taskman;
    cells[StockId] = stockid;
    cells[Returned] = QString::number(alquantity);
    cells[Lent] = QString::number(lent);
    cells[Depot] = depot;
    cells[Stid] = QString::number(stid);
    cells[LoanLineKey] = QString::number(loanmno);
    return cells;
}
