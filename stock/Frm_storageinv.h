#pragma once

#include "LineDialog.h"
#include "StockBatchLookup.h"

// "盘点": the counted difference of the lot picked in the stocktaking lot
// picker, written as one line into the window that opened the picker. A
// positive quantity is a loss, a negative one a gain; the stock total of
// the lot's model and brand is shown beside it.
class Tstorageinv : public LineDialog
{
    Q_OBJECT
public:
    Tstorageinv(LineTarget &target, const PickedBatch &lot, const BatchTotals &totals, QWidget *parent);
};
