#pragma once

#include "SellLine.h"
#include "StringGrid.h"

class GridLines;

// The line rules of the sales bill window's grid, without widgets.
namespace sell {

// Titles, widths, keys, pickers, popup tests and colours of the grid.
StringGrid::Setup gridSetup();

// A row 保存 takes as it is: model, brand, quantity, cost price and gross
// unit price all filled.
GridLines::RowTest completeLine();

// After a key typed into a row: the empty cells of quantity, cost price,
// net price, unit and the four amounts become "0", then the row's prices and
// amounts follow the leading price (recalcRow).
void applyTyping(GridLines &lines, int row, double taxRate, PriceMode mode);

// The two labels under the grid, over every row with a quantity: 总数量 as
// the sum of the quantities ("%.2f"); 总金额 as the sum of the gross amounts
// ("%.2f") when the gross price leads, of the net amounts ("%.7f") when the
// net price leads.
struct Totals {
    QString quantity;
    QString amount;
};
Totals totalsOf(const GridLines &lines, PriceMode mode);

} // namespace sell
