#pragma once

#include "StockKey.h"
#include "StockLots.h"

#include <QList>

// One stock with a document's whole demand on it, and its open lots.
struct StockDemand {
    StockKey stock;
    int quantity = 0;
    LotQueue lots;
};

// The demands of a document's lines, one per stock, in key order, so two
// postings lock the stock totals in the same order.
QList<StockDemand> stockDemands(const QList<std::pair<StockKey, int>> &lineNeeds);

// The demand of the stock; it must be among them.
StockDemand &demandOf(QList<StockDemand> &demands, const StockKey &stock);
