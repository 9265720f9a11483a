#pragma once

#include "ReturnSellLine.h"
#include "StringGrid.h"

class GridLines;

// The line rules of the sales-return window's grid, without widgets.
namespace returnsell {

// Titles, widths, keys, popup tests and colours of the grid.
StringGrid::Setup gridSetup();

// Only the quantity taken back is typed; what is returned and to which lots
// follows from the stored sale line.
QList<int> readOnlyColumns();

// A row 保存 takes as it is: model, brand, quantity and price filled.
GridLines::RowTest completeLine();

// After a key typed into a row: 价税合计 := 退货数量 x 含税价 with two
// decimals when both are numbers, else "0".
void applyTyping(GridLines &lines, int row);

// Columns 0 to 12 of one grid row.
QStringList rowCells(const GridLines &lines, int row);

// The two labels under the grid, each the sum of its filled cells with two
// decimals.
struct Totals {
    QString quantity;
    QString amount;
};
Totals totalsOf(const GridLines &lines);

} // namespace returnsell
