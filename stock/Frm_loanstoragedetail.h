#pragma once

#include "StockBatchLookupWindow.h"

// The stock lot pickers of the stock documents: members of the stock-batch
// look-up "库存明细". The loan's member stays on top, lists nothing before
// its first search, totals the listed lots, and hands the lot, its line
// included, to the loan quantity dialog.
class Tloanstoragedetail : public StockBatchLookupWindow
{
    Q_OBJECT
public:
    Tloanstoragedetail(LineTarget &target, Database &db, QWidget *parent);

    static StockLookupMember member();
};

// The transfer-out and stocktaking members. Each document registers its
// line dialog with setLineDialog before the picker opens.
using StockLotDialog = decltype(StockLookupMember::openLineDialog);

class Tmovesellstoragedetail : public StockBatchLookupWindow
{
    Q_OBJECT
public:
    Tmovesellstoragedetail(LineTarget &target, Database &db, QWidget *parent);

    static void setLineDialog(StockLotDialog dialog);
    static StockLookupMember member();
};

class Tinvstoragedetail : public StockBatchLookupWindow
{
    Q_OBJECT
public:
    Tinvstoragedetail(LineTarget &target, Database &db, QWidget *parent);

    static void setLineDialog(StockLotDialog dialog);
    static StockLookupMember member();
};
