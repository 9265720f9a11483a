#pragma once

#include "LineDialog.h"
#include "StockBatchLookup.h"

// "合同": quantity and price of one contract line for the lot picked in the
// contract's stock look-up, with the stock total and average cost of the
// lot's model, brand and warehouse; the line arrives today unless the grid
// says otherwise.
class Tstoragecon : public LineDialog
{
    Q_OBJECT
public:
    Tstoragecon(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent);
};
