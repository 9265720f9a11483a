#pragma once

#include "GoodsReceiptGrid.h"
#include "TransferInDraftRows.h"

// The transfer-in grid has the columns, keys and typing rules of the
// goods-received grid; these turn its rows into transfer-in lines and back.
namespace movein {

using namespace goodsreceipt;

// Columns 1 to 19 of a grid row; throws InvalidCell.
TransferInLine lineFromCells(const QStringList &cells);
TransferInLine lineFromGrid(const GridLines &lines, int row);
// A saved or loaded line as the grid shows it.
QStringList lineToCells(const TransferInLine &line);

} // namespace movein
