#pragma once

#include "ReceivingGrid.h"
#include "TransferInDraftRows.h"

// The transfer-in grid is the receiving grid: its columns, keys and typing
// rules, and its rows are receiving lines.
namespace movein {

using namespace receivinggrid;

inline TransferInLine lineFromGrid(const GridLines &lines, int row)
{
    return ReceivingLine::fromGrid(lines, row);
}
// A saved or loaded line as the grid shows it.
inline QStringList lineToCells(const TransferInLine &line)
{
    return shownCells(line);
}

} // namespace movein
