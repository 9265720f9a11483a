#pragma once

#include "StockBatchLookupWindow.h"

// The sales contract's member of the stock-batch look-up: totals over the
// picked lot's warehouse, the sales history for right "J3", the
// cross-reference program, and the contract line dialog.
class Tconstoragedetail : public StockBatchLookupWindow
{
    Q_OBJECT
public:
    Tconstoragedetail(LineTarget &target, Database &db, QWidget *parent);

    static StockLookupMember member();
};
