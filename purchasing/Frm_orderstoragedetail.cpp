/*
 * Sets up the shared stock-batch look-up window for purchase orders: member() fills a settings
 * record and the constructor passes it to the base class.
 */
#include "Frm_orderstoragedetail.h"

#include "ModalRunner.h"
#include "PurchaseLineDialog.h"

StockLookupMember Torderstoragedetail::member()
{
    StockLookupMember m;
    m.objectName = QStringLiteral("orderstoragedetail");
    m.scope = StockBatchLookup::Scope::ModelAndBrand;
    m.searchFillsTotals = true;
    m.listEnabledAtCreation = false;
    m.crossReference = true;
    m.okCaption = QStringLiteral("打印");
    // The line dialog lives on the stack, so it is destroyed as soon as its modal run ends.
    m.openLineDialog = [](LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent) {
        Tstorageorder dialog(target, batch, totals, parent);
        modal::exec(dialog);
    };
    return m;
}

// member() is static and can therefore run before the base class is constructed.
Torderstoragedetail::Torderstoragedetail(LineTarget &target, Database &db, QWidget *parent)
    : StockBatchLookupWindow(member(), target, db, parent)
{
}
