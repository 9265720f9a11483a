/*
 * Sets up the shared stock-batch look-up for quotations: member() gathers the options, and the
 * constructor passes them to StockBatchLookupWindow.
 */
#include "Frm_quotestoragedetail.h"

#include "Frm_storagequote.h"
#include "ModalRunner.h"

StockLookupMember Tquotestoragedetail::member()
{
    StockLookupMember m;
    m.objectName = QStringLiteral("quotestoragedetail");
    m.scope = StockBatchLookup::Scope::ModelAndBrand;
    m.searchFillsTotals = true;
    m.crossReference = true;
    m.okCaption = QStringLiteral("打印");
    m.borderIcons = false;
    m.emptyResultKeepsList = true;
    // Captures nothing: target, batch and totals come in with the call. The dialog lives on the
    // stack, which works because modal::exec() returns after it closes.
    m.openLineDialog = [](LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent) {
        Tstoragequote dialog(target, batch, totals, parent);
        modal::exec(dialog);
    };
    return m;
}

Tquotestoragedetail::Tquotestoragedetail(LineTarget &target, Database &db, QWidget *parent)
    : StockBatchLookupWindow(member(), target, db, parent)
{
}
