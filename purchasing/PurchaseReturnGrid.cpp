/*
 * Sets up the purchase-return grid and reads its cells without touching a widget. The setup and
 * the row functions address cells through the Column enum, so a column moved there must be moved
 * in the titles and widths too.
 */
#include "PurchaseReturnGrid.h"

#include "GridLines.h"
#include "NumberFormat.h"
#include "NumberText.h"

namespace purchasereturn {

StringGrid::Setup gridSetup()
{
    using Command = StringGrid::Command;
    StringGrid::Setup s;
    // Titles and widths go by position: 14 entries each, for columns 0 to 13 of the enum. The
    // unused column 14 has no title.
    s.titles = QStringList{QStringLiteral("序号"),     QStringLiteral("供应商名称"), QStringLiteral("型号规格"),
                           QStringLiteral("品牌"),     QStringLiteral("单位"),       QStringLiteral("退货数量"),
                           QStringLiteral("单价"),     QStringLiteral("包装"),       QStringLiteral("库房"),
                           QStringLiteral("金额"),     QStringLiteral("制单人"),     QStringLiteral("已退数量"),
                           QStringLiteral("进货数量"), QStringLiteral("进货ID")};
    s.widths = {40, 160, 120, 80, 50, 70, 80, 60, 80, 90, 70, 70, 70, 60};
    s.spareWidth = 4;
    s.rowCount = 100;
    s.keyColumn = Supplier;
    s.modelColumn = Model;
    const GridLines::RowTest lineAndModel = GridLines::filled({Supplier, Model});
    // The three row commands share one test, so a row counts as filled for them once supplier and
    // model are there, even without the quantity that completeLine() asks for.
    s.gapTests = {{Command::InsertRow, lineAndModel}, {Command::DiscardAbove, lineAndModel},
                  {Command::DiscardBelow, lineAndModel}};
    s.keyFilters = {{Quantity, StringGrid::KeyFilter::Digits}};
    s.columnColours = {{Quantity, StringGrid::clInfoBk()}, {Amount, StringGrid::clCream()}};
    return s;
}

GridLines::RowTest completeLine()
{
    return GridLines::filled({Supplier, Model, Company, Quantity});
}

QStringList rowCells(const GridLines &lines, int row)
{
    QStringList cells;
    for (int col = 0; col < ColumnCount; ++col)
        cells << lines.cell(col, row);
    return cells;
}

Totals totalsOf(const GridLines &lines)
{
    double quantity = 0;
    double amount = 0;
    // Row 0 is left out. A cell that does not parse adds 0 instead of spoiling the sum: quantities
    // 2, blank and 3 show as 5.00.
    for (int row = 1; row < lines.rowCount(); ++row) {
        quantity += numbertext::parse(lines.cell(Quantity, row)).value_or(0);
        amount += numbertext::parse(lines.cell(Amount, row)).value_or(0);
    }
    return {numfmt::formatFixed(quantity, 2), numfmt::formatFixed(amount, 2)};
}

} // namespace purchasereturn
