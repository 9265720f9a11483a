/*
 * Folds a document's lines into one demand per stock by a linear search, then sorts them by key;
 * the same search finds a demand again later.
 */
#include "StockDemand.h"

#include <algorithm>

QList<StockDemand> stockDemands(const QList<std::pair<StockKey, int>> &lineNeeds)
{
    QList<StockDemand> demands;
    for (const auto &[stock, quantity] : lineNeeds) {
        // Lines of 3 on stock A, 2 on B and 4 on A give A 7 and B 2.
        auto it = std::find_if(demands.begin(), demands.end(), [&stock](const StockDemand &d) { return d.stock == stock; });
        if (it == demands.end())
            demands.append({stock, quantity, {}});
        else
            it->quantity += quantity;
    }
    std::sort(demands.begin(), demands.end(), [](const StockDemand &a, const StockDemand &b) { return a.stock < b.stock; });
    return demands;
}

StockDemand &demandOf(QList<StockDemand> &demands, const StockKey &stock)
{
    return *std::find_if(demands.begin(), demands.end(), [&stock](const StockDemand &d) { return d.stock == stock; });
}
