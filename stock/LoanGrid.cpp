/*
 * Sets up the loan window's grid and names the columns that matter to picking and completeness.
 * Everything is addressed through the loan::Column enum, so the title and width lists must follow
 * its order. A row leaves the grid as plain text through rowCells, in the layout
 * LoanLine::fromCells reads.
 */
#include "LoanGrid.h"

namespace loan {

StringGrid::Setup gridSetup()
{
    using Command = StringGrid::Command;
    using KeyFilter = StringGrid::KeyFilter;
    StringGrid::Setup s;
    s.titles = QStringList{QStringLiteral("序号"),     QStringLiteral("型号规格"), QStringLiteral("品牌"),
                           QStringLiteral("借出价"),   QStringLiteral("借出数量"), QStringLiteral("归还日期"),
                           QStringLiteral("备注"),     QStringLiteral("入库单号"), QStringLiteral("库房"),
                           QStringLiteral("库存ID")};
    s.widths = {45, 130, 90, 80, 80, 90, 120, 110, 90, 70};
    s.spareWidth = 2;
    s.rowCount = 101;
    s.keyColumn = Model;
    s.modelColumn = Model;
    const GridLines::RowTest modelBrand = GridLines::filled({Model, Company});
    s.gapTests = {{Command::InsertRow, modelBrand}, {Command::DiscardAbove, modelBrand},
                  {Command::DiscardBelow, modelBrand}};
    // Quantity and Stid are read as whole numbers later, so only the price gets the decimal
    // filter.
    s.keyFilters = {{Price, KeyFilter::Decimal}, {Quantity, KeyFilter::Digits}, {Stid, KeyFilter::Digits}};
    // A double-click on an armed model cell opens the lot picker.
    s.pickers = {{Model, LineNo}};
    s.columnColours = {{Quantity, StringGrid::clInfoBk()}};
    s.questionTitle = QStringLiteral("Information");
    return s;
}

// These identify the lot lent from; typing over one of them could make the line point to a
// different lot.
QList<int> pickedColumns()
{
    return {Model, Company, StockId, Depot, Stid};
}

GridLines::RowTest completeLine()
{
    return GridLines::filled({Model, Company, Price, Quantity});
}

QStringList rowCells(const GridLines &lines, int row)
{
    QStringList cells;
    for (int col = 0; col < ColumnCount; ++col)
        cells << lines.cell(col, row);
    return cells;
}

} // namespace loan
