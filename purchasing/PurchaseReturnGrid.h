#pragma once

#include "PurchaseReturnLine.h"
#include "StringGrid.h"

class GridLines;

// The line rules of the purchase-return window's grid, without widgets.
namespace purchasereturn {

// Titles, keys, popup tests and colours of the grid. Only 退货数量 takes
// typing; every other cell comes from the receipt.
StringGrid::Setup gridSetup();

// A row 保存 takes as it is: supplier, model, brand and quantity filled.
GridLines::RowTest completeLine();

// Columns 0 to 14 of one grid row.
QStringList rowCells(const GridLines &lines, int row);

// The two labels under the grid: the sums of 退货数量 and 金额 over every
// row that has them, "%.2f"; a cell still being typed counts as nothing.
struct Totals {
    QString quantity;
    QString amount;
};
Totals totalsOf(const GridLines &lines);

} // namespace purchasereturn
