#pragma once

#include "StockBatchLookupWindow.h"

// The quotation's member of the stock-batch look-up: totals over every
// warehouse, a search that fills the total labels, the cross-reference
// program, no sales history, "打印" as bsSkinButton1, no border icons, and
// the quotation line dialog.
class Tquotestoragedetail : public StockBatchLookupWindow
{
    Q_OBJECT
public:
    Tquotestoragedetail(LineTarget &target, Database &db, QWidget *parent);

    static StockLookupMember member();
};
