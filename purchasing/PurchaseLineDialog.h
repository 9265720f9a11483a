#pragma once

#include "LineDialog.h"
#include "StockBatchLookup.h"

// The line dialogs of the inquiry and the order: the picked lot's model and
// brand, the values typed for the line, none of them empty, and the lot's
// stock total and average cost.

// "询价": the quantity asked for the picked lot.
class Tstorageinquire : public LineDialog
{
    Q_OBJECT
public:
    Tstorageinquire(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent);
};

// "订货": quantity and price ordered of the picked lot; the amount follows.
class Tstorageorder : public LineDialog
{
    Q_OBJECT
public:
    Tstorageorder(LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent);
};
