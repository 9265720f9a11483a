/*
 * Sets up the loan-return grid and says which of its rows count as filled. A row leaves the grid
 * through rowCells, which hands it over as text in Column order for ReturnLoanLine to parse.
 */
#include "ReturnLoanGrid.h"

namespace returnloan {

StringGrid::Setup gridSetup()
{
    using Command = StringGrid::Command;
    StringGrid::Setup s;
    // Titles and widths are matched to Column by position, so a new column needs an entry in both
    // lists at the same index.
    s.titles = QStringList{QStringLiteral("序号  "),  QStringLiteral("型号规格"), QStringLiteral("品牌"),
                           QStringLiteral("归还数量"), QStringLiteral("备注"),     QStringLiteral("归还日期"),
                           QStringLiteral("经手人"),   QStringLiteral("入库单号"), QStringLiteral("已归数量"),
                           QStringLiteral("借出数量"), QStringLiteral("库房"),     QStringLiteral("库存ID"),
                           QString()};
    // The loan line's key rides along unseen.
    s.widths = {45, 130, 90, 80, 120, 90, 80, 110, 70, 70, 90, 70, 0};
    s.spareWidth = 0;
    s.rowCount = 101;
    s.keyColumn = Model;
    s.modelColumn = Model;
    const GridLines::RowTest modelBrand = GridLines::filled({Model, Company});
    s.gapTests = {{Command::InsertRow, modelBrand}, {Command::DiscardAbove, modelBrand},
                  {Command::DiscardBelow, modelBrand}};
    s.keyFilters = {{Quantity, StringGrid::KeyFilter::Digits}};
    s.columnColours = {{Quantity, StringGrid::clInfoBk()}};
    return s;
}

QList<int> loanColumns()
{
    return {Model, Company, Taskman, StockId, Returned, Lent, Depot, Stid, LoanLineKey};
}

GridLines::RowTest completeLine()
{
    return GridLines::filled({Model, Company, Quantity});
}

QStringList rowCells(const GridLines &lines, int row)
{
    QStringList cells;
    // Column 0 is copied too, so an index in the result equals the Column value that
    // ReturnLoanLine::fromCells looks up.
    for (int col = 0; col < ColumnCount; ++col)
        cells << lines.cell(col, row);
    return cells;
}

} // namespace returnloan
