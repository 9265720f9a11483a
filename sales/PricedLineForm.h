#pragma once

#include "LineDialog.h"
#include "StockBatchLookup.h"

#include <functional>

// The line dialog of the documents that quote a quantity and a price for the
// lot picked in the stock look-up (quotation, contract): the lot's model and
// brand, the two fields, both required, and the stock total and average
// cost; the cells come from the whole quantity and the price typed.
struct PricedLine {
    QString objectName;
    QString caption;
    QString group;
    QString quantityCaption;
    QString priceCaption;
    QString emptyText;
    std::function<QStringList(const PickedBatch &batch, int quantity, double price)> cells;
};

LineForm pricedLineForm(const PricedLine &line, const PickedBatch &batch, const BatchTotals &totals);
