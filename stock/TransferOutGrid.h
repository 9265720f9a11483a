#pragma once

#include "SaleGrid.h"
#include "TransferOutDraft.h"

// The transfer-out grid has the columns of every sale grid.
namespace moveout {
using namespace salegrid;

// Titles, widths, keys, the lot picker on the model column, colours.
StringGrid::Setup gridSetup();

// A row 保存 takes as it is: model, brand and quantity filled.
GridLines::RowTest completeLine();

// A grid row read as a line, priced again from the unit price the mode
// names at the rate: typed prices win over derived ones. Throws InvalidCell.
TransferOutLine lineFromCells(const QStringList &cells, double ratePercent, PriceMode mode);
// The 16 cells of a line: net price with four decimals, the rest with two.
inline QStringList lineToCells(const TransferOutLine &line) { return shownCells(line); }

} // namespace moveout

// What the transfer-out line dialog checks and writes for a picked lot.
namespace moveoutentry {

inline QString emptyText() { return QStringLiteral("数量和销售价格不能为空! "); }
inline QString overStockText() { return QStringLiteral("调出数量大于库存不能执行，请重输在确定! "); }
inline QString belowCostQuestion() { return QStringLiteral("确认要调出吗？"); }

// Empty when the entry may go in; else the refusal. Throws NotANumber.
QString refusal(const QString &quantity, const QString &price, double stockTotal);
// The price typed is below the average cost: the user is asked first.
bool belowCost(const QString &price, double averageCost);

struct LotOfLine {
    QString model;
    QString company;
    QString units;
    QString bearingClass;
    QString depot;
    double averageCost = 0;
};

// The line for the lot: the typed price is the gross price when the gross
// price leads, else the net price; the stock document is always "11".
TransferOutLine line(const LotOfLine &lot, const QString &quantity, const QString &price, double ratePercent,
                     PriceMode mode);

} // namespace moveoutentry
