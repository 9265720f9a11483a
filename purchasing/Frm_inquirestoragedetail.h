#pragma once

#include "StockBatchLookupWindow.h"

// The purchase inquiry's member of the stock-batch look-up: totals over model
// and brand in every warehouse, a search that fills the total labels, the
// cross-reference program, 打印 to close, and the line dialog Tstorageinquire.
class Tinquirestoragedetail : public StockBatchLookupWindow
{
    Q_OBJECT
public:
    Tinquirestoragedetail(LineTarget &target, Database &db, QWidget *parent);

    static StockLookupMember member();
};
