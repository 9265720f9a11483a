#include "SellGrid.h"

#include "GridLines.h"
#include "NumberFormat.h"
#include "NumberText.h"

namespace sell {

StringGrid::Setup gridSetup()
{
    using KeyFilter = StringGrid::KeyFilter;
    StringGrid::Setup s = baseSetup(QStringLiteral("销售毛利"), QStringLiteral("税额"));
    s.widths = {57, 138, 96, 80, 90, 92, 88, 103, 120, 119, 109, 118, 113, 105, 132};
    s.spareWidth = 3;
    s.keyFilters = {{Quantity, KeyFilter::Digits}};
    for (int col : {NetPrice, GrossPrice, Unit, Class, NetAmount, GrossAmount, Profit, Tax})
        s.keyFilters.insert(col, KeyFilter::Decimal);
    // Units and classes are typed as digits but picked as text.
    s.keysOnlyColumns = {Unit, Class};
    // The model cell opens the stock look-up and the cursor goes to the line
    // number; after a unit, class or warehouse pick it moves one column left.
    s.pickers = {{Model, LineNo}, {Unit, Unit - 1}, {Class, Class - 1}, {Depot, Depot - 1}};
    s.columnColours = {{Quantity, StringGrid::clInfoBk()},    {NetPrice, StringGrid::clSkyBlue()},
                       {GrossPrice, StringGrid::clSkyBlue()}, {NetAmount, StringGrid::clCream()},
                       {GrossAmount, StringGrid::clCream()}};
    return s;
}

GridLines::RowTest completeLine()
{
    return GridLines::filled({Model, Company, Quantity, CostPrice, GrossPrice});
}

void applyTyping(GridLines &lines, int row, double taxRate, PriceMode mode)
{
    for (int col : {Quantity, CostPrice, NetPrice, Unit, NetAmount, GrossAmount, Profit, Tax}) {
        if (lines.cell(col, row).isEmpty())
            lines.setCell(col, row, QStringLiteral("0"));
    }
    QStringList cells = rowCells(lines, row);
    recalcRow(cells, taxRate, mode);
    for (int col : {NetPrice, GrossPrice, NetAmount, GrossAmount, Tax})
        lines.setCell(col, row, cells.at(col));
}

Totals totalsOf(const GridLines &lines, PriceMode mode)
{
    const int amountColumn = mode == PriceMode::GrossLed ? GrossAmount : NetAmount;
    double quantity = 0;
    double amount = 0;
    for (int row = 1; row < lines.rowCount(); ++row) {
        if (lines.isBlank(Quantity, row))
            continue;
        // A cell still being typed ("." say) counts as nothing yet.
        quantity += numbertext::parse(lines.cell(Quantity, row)).value_or(0);
        amount += numbertext::parse(lines.cell(amountColumn, row)).value_or(0);
    }
    return {numfmt::formatFixed(quantity, 2), numfmt::formatFixed(amount, mode == PriceMode::GrossLed ? 2 : 7)};
}

} // namespace sell
