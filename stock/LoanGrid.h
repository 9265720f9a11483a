#pragma once

#include "LoanLine.h"
#include "StringGrid.h"

// The line rules of the loan window's grid, without widgets.
namespace loan {

// Titles, widths, keys, the lot picker on the model column, popup tests and
// colours of the grid.
StringGrid::Setup gridSetup();

// The columns only the lot pick fills.
QList<int> pickedColumns();

// A row 保存 takes as it is: model, brand, price and quantity filled.
GridLines::RowTest completeLine();

// Columns 0 to 10 of one grid row.
QStringList rowCells(const GridLines &lines, int row);

} // namespace loan
