#pragma once

#include "LineDialog.h"
#include "StockBatchLookup.h"

// "借出数量": the quantity and price of one loan line for the lot picked in
// the lot picker. The quantity may not exceed what the lot holds; the line
// goes into the target row of the loan it was opened for.
class Tstorageloan : public LineDialog
{
    Q_OBJECT
public:
    Tstorageloan(LineTarget &target, const PickedBatch &lot, QWidget *parent);
};
