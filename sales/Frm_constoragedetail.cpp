/*
 * Sets up the shared stock look-up for contracts: which totals and extras it shows and which line
 * dialog follows a pick.
 */
#include "Frm_constoragedetail.h"

#include "Frm_storagecon.h"
#include "ModalRunner.h"

StockLookupMember Tconstoragedetail::member()
{
    StockLookupMember m;
    m.objectName = QStringLiteral("constoragedetail");
    m.scope = StockBatchLookup::Scope::ModelBrandAndWarehouse;
    m.salesHistory = true;
    m.crossReference = true;
    m.openLineDialog = [](LineTarget &target, const PickedBatch &batch, const BatchTotals &totals, QWidget *parent) {
        // Runs modally on the stack, so the references to target, batch and totals outlive it.
        Tstoragecon dialog(target, batch, totals, parent);
        modal::exec(dialog);
    };
    return m;
}

Tconstoragedetail::Tconstoragedetail(LineTarget &target, Database &db, QWidget *parent)
    : StockBatchLookupWindow(member(), target, db, parent)
{
}
