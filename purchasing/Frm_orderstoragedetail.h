#pragma once

#include "StockBatchLookupWindow.h"

// The purchase order's member of the stock-batch look-up: totals over model
// and brand in every warehouse, a search that fills the total labels, the
// cross-reference program, 打印 to close, and the line dialog Tstorageorder.
class Torderstoragedetail : public StockBatchLookupWindow
{
    Q_OBJECT
public:
    Torderstoragedetail(LineTarget &target, Database &db, QWidget *parent);

    static StockLookupMember member();
};
