#pragma once

#include "LineDialog.h"
#include "StockBatchLookup.h"

// "销售报价": quantity and price of one quotation line for the lot picked in
// the quotation's stock look-up, with the stock total and average cost of
// the lot's model and brand.
class Tstoragequote : public LineDialog
{
    Q_OBJECT
public:
    Tstoragequote(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent);
};
