/*
 * Turns grid rows of a sales bill into typed lines and back, and redoes a row's arithmetic after
 * typing. fromCells reads the text cells into numbers, toCells writes them out in general form,
 * and savedCells replaces some of those with fixed decimals. rounded chains savedCells and
 * fromCells, so a stored line has the very values the saved row displays.
 */
#include "SellLine.h"

#include "GridCells.h"
#include "NumberFormat.h"
#include "NumberText.h"

#include <optional>

using namespace sell;

using gridcells::number;
using gridcells::wholeNumber;

namespace {

QString cell(const QStringList &cells, int column)
{
    return gridcells::text(cells, column);
}

// Gives nullopt for a cell without a number, which lets recalcRow skip a step instead of
// calculating with 0.
std::optional<double> filled(const QStringList &cells, int column)
{
    return numbertext::parse(cell(cells, column));
}

} // namespace

namespace sell {

QString rateText(double taxRate)
{
    return numfmt::formatGeneral(taxRate) + QLatin1Char('%');
}

// *taxRate is written only on success, so the caller's earlier value survives a text without a
// number.
bool parseRateText(const QString &text, double *taxRate)
{
    QString digits = text.trimmed();
    if (digits.endsWith(QLatin1Char('%')))
        digits.chop(1);
    const std::optional<double> rate = numbertext::parse(digits);
    if (!rate)
        return false;
    *taxRate = *rate;
    return true;
}

void recalcRow(QStringList &cells, double taxRate, PriceMode mode)
{
    // A short row is padded first, because the assignments below index cells by column.
    while (cells.size() < ColumnCount)
        cells << QString();
    // A rate of 17 gives 1.17: a leading gross price of 117 sets the net price to 100.0000000, and
    // a leading net price of 100 sets the gross price to 117.00.
    const double factor = 1 + taxRate / 100;
    if (mode == PriceMode::GrossLed) {
        if (const auto gross = filled(cells, GrossPrice))
            cells[NetPrice] = numfmt::formatFixed(*gross / factor, 7);
    } else if (const auto net = filled(cells, NetPrice)) {
        cells[GrossPrice] = numfmt::formatFixed(*net * factor, 2);
    }
    // The prices are read back from their cells, so the amounts rest on the rounded price just
    // written. Gross 10.00 at 17% gives net 8.5470085; 3 pieces then give 25.6410255 net, 30.00
    // gross and 4.36 tax.
    const auto quantity = filled(cells, Quantity);
    if (quantity) {
        if (const auto net = filled(cells, NetPrice))
            cells[NetAmount] = numfmt::formatFixed(*quantity * *net, 7);
        if (const auto gross = filled(cells, GrossPrice))
            cells[GrossAmount] = numfmt::formatFixed(*quantity * *gross, 2);
    }
    const auto netAmount = filled(cells, NetAmount);
    const auto grossAmount = filled(cells, GrossAmount);
    if (netAmount && grossAmount)
        cells[Tax] = numfmt::formatFixed(*grossAmount - *netAmount, 2);
}

} // namespace sell

SellLine SellLine::fromCells(const QStringList &cells)
{
    SellLine line;
    line.model = cell(cells, Model);
    line.company = cell(cells, Company);
    line.quantity = wholeNumber(cells, Quantity);
    line.inprice = number(cells, CostPrice);
    line.noprice = number(cells, NetPrice);
    line.yesprice = number(cells, GrossPrice);
    line.units = cell(cells, Unit);
    line.bearingClass = cell(cells, Class);
    line.depot = cell(cells, Depot);
    line.total = number(cells, NetAmount);
    line.sumtotal = number(cells, GrossAmount);
    line.selltotal = number(cells, Profit);
    line.taxtotal = number(cells, Tax);
    line.stockid = cell(cells, StockRef);
    return line;
}

QStringList SellLine::toCells() const
{
    QStringList cells(ColumnCount);
    cells[Model] = model;
    cells[Company] = company;
    cells[Quantity] = QString::number(quantity);
    cells[CostPrice] = numfmt::formatGeneral(inprice);
    cells[NetPrice] = numfmt::formatGeneral(noprice);
    cells[GrossPrice] = numfmt::formatGeneral(yesprice);
    cells[Unit] = units;
    cells[Class] = bearingClass;
    cells[Depot] = depot;
    cells[NetAmount] = numfmt::formatGeneral(total);
    cells[GrossAmount] = numfmt::formatGeneral(sumtotal);
    cells[Profit] = numfmt::formatGeneral(selltotal);
    cells[Tax] = numfmt::formatGeneral(taxtotal);
    cells[StockRef] = stockid;
    return cells;
}

QStringList SellLine::savedCells() const
{
    QStringList cells = toCells();
    cells[NetPrice] = numfmt::formatFixed(noprice, 4);
    cells[GrossPrice] = numfmt::formatFixed(yesprice, 2);
    cells[NetAmount] = numfmt::formatFixed(total, 2);
    cells[GrossAmount] = numfmt::formatFixed(sumtotal, 2);
    cells[Profit] = numfmt::formatFixed(selltotal, 2);
    cells[Tax] = numfmt::formatFixed(taxtotal, 2);
    return cells;
}

SellLine SellLine::rounded() const
{
    return fromCells(savedCells());
}
