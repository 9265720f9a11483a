/*
 * Converts a return line between its typed fields and the text cells of a grid row, and works out
 * the amount shown while typing. Rounding is built from the same two conversions, so the stored
 * values and the displayed ones come from one place.
 */
#include "PurchaseReturnLine.h"

#include "GridCells.h"
#include "NumberFormat.h"
#include "NumberText.h"

using namespace purchasereturn;

using gridcells::number;
using gridcells::text;
using gridcells::wholeNumber;

PurchaseReturnLine PurchaseReturnLine::fromCells(const QStringList &cells)
{
    PurchaseReturnLine l;
    l.supplier = text(cells, Supplier);
    l.model = text(cells, Model);
    l.company = text(cells, Company);
    l.unit = text(cells, Unit);
    l.quantity = wholeNumber(cells, Quantity);
    l.price = number(cells, Price);
    l.pack = text(cells, Pack);
    l.depot = text(cells, Depot);
    l.total = number(cells, Amount);
    l.taskman = text(cells, Taskman);
    l.restquantity = wholeNumber(cells, Returned);
    l.stquantity = wholeNumber(cells, Purchased);
    l.stid = wholeNumber(cells, ReceiptLine);
    return l;
}

QStringList PurchaseReturnLine::toCells() const
{
    // Starts with 15 empty cells, so the line number and the spare column stay blank; the caller
    // has to fill in the number if it wants one.
    QStringList cells(ColumnCount);
    cells[Supplier] = supplier;
    cells[Model] = model;
    cells[Company] = company;
    cells[Unit] = unit;
    cells[Quantity] = QString::number(quantity);
    cells[Price] = numfmt::formatGeneral(price);
    cells[Pack] = pack;
    cells[Depot] = depot;
    cells[Amount] = numfmt::formatGeneral(total);
    cells[Taskman] = taskman;
    cells[Returned] = QString::number(restquantity);
    cells[Purchased] = QString::number(stquantity);
    cells[ReceiptLine] = QString::number(stid);
    return cells;
}

QStringList PurchaseReturnLine::savedCells() const
{
    QStringList cells = toCells();
    cells[Price] = numfmt::formatFixed(price, 2);
    cells[Amount] = numfmt::formatFixed(total, 2);
    return cells;
}

PurchaseReturnLine PurchaseReturnLine::rounded() const
{
    return fromCells(savedCells());
}

namespace purchasereturn {

QString amountText(const QString &quantity, const QString &price)
{
    // An empty optional means the cell holds no number, which is kept apart from a real 0. With
    // both present, 3 and 1.5 give 4.5; no rounding to cents happens here.
    const std::optional<double> q = numbertext::parse(quantity);
    const std::optional<double> p = numbertext::parse(price);
    if (!q || !p)
        return QStringLiteral("0");
    return numfmt::formatGeneral(*q * *p);
}

} // namespace purchasereturn
