/*
 * Describes the columns of the sales-return grid and works out its amounts and sums from the cell
 * texts. applyTyping rewrites the amount of an edited row, and totalsOf adds up the amount cells
 * as they stand, so the amount has to be refreshed before the sums are taken. The column numbers
 * come from the enum that the line conversion uses too.
 */
#include "ReturnSellGrid.h"

#include "GridLines.h"
#include "NumberFormat.h"
#include "NumberText.h"

namespace returnsell {

StringGrid::Setup gridSetup()
{
    using Command = StringGrid::Command;
    StringGrid::Setup s;
    // Titles and widths go by position, twelve of each for columns 0 to 11, so a new column has to
    // be added to both lists and to the enum.
    s.titles = QStringList{QStringLiteral("序号"),     QStringLiteral("型号规格"), QStringLiteral("品牌"),
                           QStringLiteral("单位"),     QStringLiteral("库房"),     QStringLiteral("退货数量"),
                           QStringLiteral("含税价"),   QStringLiteral("价税合计"), QStringLiteral("客户名称"),
                           QStringLiteral("原入库单"), QStringLiteral("销售数量"), QStringLiteral("销售明细ID")};
    s.widths = {40, 138, 96, 60, 90, 80, 88, 100, 160, 100, 80, 80};
    s.spareWidth = 3;
    // Row 0 holds the titles, which leaves 100 rows for lines.
    s.rowCount = 101;
    s.keyColumn = Model;
    s.modelColumn = Model;
    const GridLines::RowTest modelBrand = GridLines::filled({Model, Company});
    s.gapTests = {{Command::InsertRow, modelBrand}, {Command::DiscardAbove, modelBrand},
                  {Command::DiscardBelow, modelBrand}};
    // The quantity is later read as a whole number, so other characters are kept out while typing.
    s.keyFilters = {{Quantity, StringGrid::KeyFilter::Digits}};
    s.columnColours = {{Quantity, StringGrid::clInfoBk()}, {Price, StringGrid::clSkyBlue()},
                       {Amount, StringGrid::clCream()}};
    return s;
}

QList<int> readOnlyColumns()
{
    return {Model, Company, Unit, Depot, Price, Amount, Client, StockRef, SaleQuantity, SaleLine};
}

GridLines::RowTest completeLine()
{
    return GridLines::filled({Model, Company, Quantity, Price});
}

void applyTyping(GridLines &lines, int row)
{
    const std::optional<double> quantity = numbertext::parse(lines.cell(Quantity, row));
    const std::optional<double> price = numbertext::parse(lines.cell(Price, row));
    // 3 at 12.50 gives "37.50". A blank or unreadable quantity or price gives a plain "0", so no
    // amount from an earlier entry stays behind.
    lines.setCell(Amount, row,
                  quantity && price ? numfmt::formatFixed(*quantity * *price, 2) : QStringLiteral("0"));
}

QStringList rowCells(const GridLines &lines, int row)
{
    QStringList cells;
    // Runs over the unused last column too, so the list can be indexed with any Column value.
    for (int col = 0; col < ColumnCount; ++col)
        cells << lines.cell(col, row);
    return cells;
}

Totals totalsOf(const GridLines &lines)
{
    double quantity = 0;
    double amount = 0;
    for (int row = 1; row < lines.rowCount(); ++row) {
        // Blank or unreadable cells count as 0, so unfilled rows do not disturb the sums.
        quantity += numbertext::parse(lines.cell(Quantity, row)).value_or(0);
        amount += numbertext::parse(lines.cell(Amount, row)).value_or(0);
    }
    return {numfmt::formatFixed(quantity, 2), numfmt::formatFixed(amount, 2)};
}

} // namespace returnsell
