/*
 * Describes the inquiry's variant of the stock-batch look-up as a set of options and passes it to
 * StockBatchLookupWindow, which does the work.
 */
#include "Frm_inquirestoragedetail.h"

#include "ModalRunner.h"
#include "PurchaseLineDialog.h"

StockLookupMember Tinquirestoragedetail::member()
{
    StockLookupMember m;
    m.objectName = QStringLiteral("inquirestoragedetail");
    m.scope = StockBatchLookup::Scope::ModelAndBrand;
    m.searchFillsTotals = true;
    m.listEnabledAtCreation = false;
    m.crossReference = true;
    m.okCaption = QStringLiteral("打印");
    // The line dialog lives on the stack; the modal call keeps it and the references it was given
    // alive until it closes.
    m.openLineDialog = [](LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent) {
        Tstorageinquire dialog(target, batch, totals, parent);
        modal::exec(dialog);
    };
    return m;
}

Tinquirestoragedetail::Tinquirestoragedetail(LineTarget &target, Database &db, QWidget *parent)
    : StockBatchLookupWindow(member(), target, db, parent)
{
}
