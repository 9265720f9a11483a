#pragma once

#include "StockKey.h"
#include "StockLots.h"

#include <QList>

// One stock with a document's whole demand on it, and its open lots.
struct StockDemand {
    StockKey stock;
    qint64 quantity = 0; // summed in 64 bits: lines of one stock never wrap
    LotQueue lots;
};

// The demands of a document's lines, one per stock, in key order, so two
// postings lock the stock totals in the same order.
QList<StockDemand> stockDemands(const QList<std::pair<StockKey, int>> &lineNeeds);

// The demand of the stock; it must be among them.
StockDemand &demandOf(QList<StockDemand> &demands, const StockKey &stock);
