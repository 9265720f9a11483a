#pragma once

#include "ReceivingLine.h"
#include "StringGrid.h"

class GridLines;

// The line rules of the grid of the documents that take goods into stock
// (goods received, transfer in), without widgets.
namespace receivinggrid {

// Titles, keys, pickers, popup tests and colours of the window's grid.
StringGrid::Setup gridSetup();

// The exchange rate as a grid cell shows it ("1", "6.8").
QString rateText(double rate);

// After a key typed into a line: 入库数量 follows 进货数量; a line without a
// rate takes the window's; 进货本币价 = 进货进价 x 汇率 ("%.2f", a blank
// 进货进价 becomes "0"); 进货金额 = 进货数量 x 进货本币价 ("%.4f", "0"
// while one is blank). A cell that is no number leaves what depends on it
// as it is: the user is still typing.
void applyTyping(GridLines &lines, int row, double rate);

// Every line takes the window's exchange rate. True when a cell changed.
bool setRates(GridLines &lines, double rate);

// A saved or loaded line as the grid shows it: 进货本币价 "%.2f", 进货金额
// "%.4f", the rest as ReceivingLine::toCells.
QStringList shownCells(const ReceivingLine &line);

// Whether 核价 prices the line in this row: its 进货数量 and 进货进价 are
// both filled.
bool takesPricing(const GridLines &lines, int row);

// The three sums under the grid, over the lines from row 1 down to the
// first row without a model; all "0.00" without lines.
struct Totals {
    QString quantity;   // 总数量, sum of 进货数量, "%.2f"
    QString total;      // 总金额, sum of 进货金额, "%.4f"
    QString inquantity; // 本次入库, sum of 入库数量, "%.2f"
};
Totals totalsOf(const GridLines &lines);

} // namespace receivinggrid
