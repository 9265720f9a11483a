#pragma once

#include "ContractLine.h"
#include "StringGrid.h"

#include <QDate>

struct PickedBatch;

// The line rules of the contract grid, without widgets; amounts and totals
// follow the quotation's rules on the contract's columns.
namespace contract {

// Titles, widths, keys, pickers, popup tests and colours of the grid.
StringGrid::Setup gridSetup();

// A row 保存 takes: model, brand, quantity and unit price all filled.
GridLines::RowTest completeLine();

// The line the line dialog writes for a picked lot: its model and brand with
// the quantity, price and amount, arriving on the day given; the unit is
// picked in the grid.
QStringList pickedLine(const PickedBatch &batch, int quantity, double price, const QDate &arrival);

} // namespace contract
