/*
 * Converts loan lines between grid text and typed values, and checks a typed entry against its
 * lot. The quantity dialog's path is refusal() first, then lineCells() to build the row;
 * fromCells() converts the numbers later.
 */
#include "LoanLine.h"

#include "GridCells.h"
#include "NumberFormat.h"
#include "NumberText.h"

using namespace loan;

LoanLine LoanLine::fromCells(const QStringList &cells)
{
    LoanLine l;
    l.model = gridcells::text(cells, Model);
    l.company = gridcells::text(cells, Company);
    l.price = gridcells::number(cells, Price);
    l.quantity = gridcells::wholeNumber(cells, Quantity);
    l.returntime = gridcells::text(cells, ReturnTime);
    l.remark = gridcells::text(cells, Remark);
    l.stockid = gridcells::text(cells, StockId);
    l.depot = gridcells::text(cells, Depot);
    l.stid = gridcells::wholeNumber(cells, Stid);
    return l;
}

// A number left blank in the grid comes back as "0", or as "0.00" for the price.
QStringList LoanLine::toCells() const
{
    QStringList cells(ColumnCount);
    cells[Model] = model;
    cells[Company] = company;
    cells[Price] = numfmt::formatFixed(price, 2);
    cells[Quantity] = QString::number(quantity);
    cells[ReturnTime] = returntime;
    cells[Remark] = remark;
    cells[StockId] = stockid;
    cells[Depot] = depot;
    cells[Stid] = QString::number(stid);
    return cells;
}

namespace loanentry {

QString refusal(const QString &quantity, const QString &price, const QString &lotQuantity)
{
    // Blank texts are caught first, so the conversion below sees only a filled quantity. The price
    // is tested for blank alone and not converted.
    if (quantity.trimmed().isEmpty() || price.trimmed().isEmpty())
        return emptyText();
    // Lending the whole lot is allowed: with 5 in the lot, 5 passes and 6 is refused.
    if (numbertext::require(quantity.trimmed()) > numbertext::require(lotQuantity.trimmed()))
        return overStockText();
    return {};
}

QStringList lineCells(const QString &model, const QString &company, const QString &quantity, const QString &price,
                      const QString &stockid, const QString &depot, const QString &stid)
{
    QStringList cells(ColumnCount);
    cells[Model] = model;
    cells[Company] = company;
    // Stays as typed, so "12.5" shows as "12.5" until toCells() writes it as "12.50".
    cells[Price] = price.trimmed();
    cells[Quantity] = quantity.trimmed();
    cells[StockId] = stockid;
    cells[Depot] = depot;
    cells[Stid] = stid;
    return cells;
}

} // namespace loanentry
