#pragma once

#include "StockBatchLookupWindow.h"

// The sales bill's member of the stock-batch look-up: totals over the
// picked lot's warehouse, the sales history, no cross-reference program, and
// the sales line dialog.
class Tstoragedetail2 : public StockBatchLookupWindow
{
    Q_OBJECT
public:
    Tstoragedetail2(LineTarget &target, Database &db, QWidget *parent);

    static StockLookupMember member();
};
