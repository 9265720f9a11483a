#pragma once

#include "QuoteLine.h"
#include "StringGrid.h"

struct PickedBatch;

class GridLines;

// The line rules of the quotation grid, without widgets; the amount and
// total rules serve the contract grid too.
namespace quote {

// Titles, widths, keys, pickers, popup tests and colours of the grid.
StringGrid::Setup gridSetup();

// A row 保存 takes: model, brand, unit price and quantity all filled.
GridLines::RowTest completeLine();

// After a key typed into a row: with price and quantity both filled, the
// amount follows them.
void applyTyping(GridLines &lines, int row, int priceColumn = Price, int quantityColumn = Quantity,
                 int amountColumn = Amount);

// The labels under the grid: the sums of the quantities and of the amounts
// over every row holding them, "%.2f".
struct Totals {
    QString quantity;
    QString amount;
};
Totals totalsOf(const GridLines &lines, int quantityColumn = Quantity, int amountColumn = Amount);

// The line the line dialog writes for a picked lot: model, brand, unit and
// package of the lot with the quoted price, quantity and amount.
QStringList pickedLine(const PickedBatch &batch, int quantity, double price);

// Columns 0 to the last of one grid row.
QStringList rowCells(const GridLines &lines, int row);

} // namespace quote
