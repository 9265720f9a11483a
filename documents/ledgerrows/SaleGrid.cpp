/*
 * Gives the grids of the selling documents their common setup and turns rows into lists of cell
 * texts. The column enum ties it together, since its values are title positions and list indexes
 * alike. rowCells reads what stands in a grid, while shownCells formats a line and leaves placing
 * the texts to its caller.
 */
#include "SaleGrid.h"

#include "GridLines.h"
#include "NumberFormat.h"

namespace salegrid {

StringGrid::Setup baseSetup(const QString &profitTitle, const QString &taxTitle)
{
    using Command = StringGrid::Command;
    StringGrid::Setup s;
    // Titles go by position: 15 of them for columns 0 to 14, none for Spare.
    s.titles = QStringList{QStringLiteral("序号"),     QStringLiteral("型号规格"),   QStringLiteral("品牌"),
                           QStringLiteral("数量"),     QStringLiteral("成本价"),     QStringLiteral("不含税单价"),
                           QStringLiteral("含税单价"), QStringLiteral("单位"),       QStringLiteral("分类"),
                           QStringLiteral("库房"),     QStringLiteral("不含税金额"), QStringLiteral("含税金额"),
                           profitTitle,                taxTitle,                     QStringLiteral("入库单号")};
    s.rowCount = 100;
    s.keyColumn = Model;
    s.modelColumn = Model;
    // One test serves all three commands, so inserting and discarding judge a row alike.
    const GridLines::RowTest modelBrand = GridLines::filled({Model, Company});
    s.gapTests = {{Command::InsertRow, modelBrand}, {Command::DiscardAbove, modelBrand},
                  {Command::DiscardBelow, modelBrand}};
    return s;
}

QStringList rowCells(const GridLines &lines, int row)
{
    QStringList cells;
    for (int col = 0; col < ColumnCount; ++col)
        cells << lines.cell(col, row);
    return cells;
}

// Rounding happens in the text only: a net price of 8.849558 shows as 8.8496, so a value read back
// from the cell has lost digits. The line number and the spare column stay empty.
QStringList shownCells(const SaleRowLine &l)
{
    QStringList cells(ColumnCount);
    cells[Model] = l.model;
    cells[Company] = l.company;
    cells[Quantity] = QString::number(l.quantity);
    cells[CostPrice] = numfmt::formatFixed(l.inprice, 2);
    cells[NetPrice] = numfmt::formatFixed(l.noprice, 4);
    cells[GrossPrice] = numfmt::formatFixed(l.yesprice, 2);
    cells[Unit] = l.units;
    cells[Class] = l.bearingClass;
    cells[Depot] = l.depot;
    cells[NetAmount] = numfmt::formatFixed(l.total, 2);
    cells[GrossAmount] = numfmt::formatFixed(l.sumtotal, 2);
    cells[Profit] = numfmt::formatFixed(l.selltotal, 2);
    cells[Tax] = numfmt::formatFixed(l.taxtotal, 2);
    cells[StockRef] = l.stockid;
    return cells;
}

} // namespace salegrid
