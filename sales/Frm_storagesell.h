#pragma once

#include "LineDialog.h"
#include "StockBatchLookup.h"

// "销售": the quantity and price of one sales bill line for the lot picked
// in the stock look-up. Refuses a quantity above the stock total, lets a
// price below the average cost pass only after a question and only for
// users with the right "W", and writes the line, priced by the target's tax
// rate and price mode, into the target row of the bill it was opened for.
class Tstoragesell : public LineDialog
{
    Q_OBJECT
public:
    Tstoragesell(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent);
};
