#pragma once

#include "LineDialog.h"
#include "StockBatchLookup.h"

// "调出": quantity and unit price of one transfer-out line for the lot
// picked in the lot picker, priced at the window's tax rate and price mode.
// The quantity may not exceed the stock of the lot's model and brand; a
// price below the average cost is asked about first.
class Tstoragemovesell : public LineDialog
{
    Q_OBJECT
public:
    Tstoragemovesell(LineTarget &target, const PickedBatch &lot, const BatchTotals &totals, QWidget *parent);
};
