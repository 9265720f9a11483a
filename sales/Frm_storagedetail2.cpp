/*
 * Adapts the shared stock look-up to the sales bill, so that a picked lot leads on to the sales
 * line dialog.
 */
#include "Frm_storagedetail2.h"

#include "Frm_storagesell.h"
#include "ModalRunner.h"

// Static because the constructor calls it to build the base class, before this object exists.
StockLookupMember Tstoragedetail2::member()
{
    StockLookupMember m;
    m.objectName = QStringLiteral("storagedetail2");
    m.scope = StockBatchLookup::Scope::ModelBrandAndWarehouse;
    m.salesHistory = true;
    m.openLineDialog = [](LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent) {
        Tstoragesell dialog(target, batch, totals, parent);
        modal::exec(dialog);
    };
    return m;
}

Tstoragedetail2::Tstoragedetail2(LineTarget &target, Database &db, QWidget *parent)
    : StockBatchLookupWindow(member(), target, db, parent)
{
}
