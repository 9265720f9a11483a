/*
 * Builds the settings of three stock lot pickers and passes them to the shared look-up window.
 * Each constructor calls its own static member(), so the settings are complete before the base
 * window is built. The loan picker carries its quantity dialog in its settings; the other two take
 * theirs from a static slot that setLineDialog fills, so registration has to come before
 * construction.
 */
#include "Frm_loanstoragedetail.h"

#include "Frm_storageloan.h"
#include "ModalRunner.h"

namespace {

// Totals over the picked lot's model and brand, every warehouse.
StockLookupMember lotPicker(const char *objectName)
{
    StockLookupMember m;
    m.objectName = QLatin1String(objectName);
    m.scope = StockBatchLookup::Scope::ModelAndBrand;
    m.borderIcons = false;
    return m;
}

// One slot serves every transfer-out picker, and a new registration replaces the last. Being a
// function-local static, it is constructed on first use, whichever of setLineDialog and member()
// comes first.
StockLotDialog &moveSellDialog()
{
    static StockLotDialog dialog;
    return dialog;
}

StockLotDialog &inventoryDialog()
{
    static StockLotDialog dialog;
    return dialog;
}

} // namespace

StockLookupMember Tloanstoragedetail::member()
{
    StockLookupMember m = lotPicker("loanstoragedetail");
    m.staysOnTop = true;
    m.listEnabledAtCreation = false;
    m.searchFillsTotals = true;
    m.crossReference = true;
    m.panelText = QStringLiteral("正在读取数据进货。。。。。");
    m.okCaption = QStringLiteral("打印");
    // The totals parameter stays unnamed because the loan dialog takes the target and the lot
    // alone.
    m.openLineDialog = [](LineTarget &target, const PickedBatch &lot, const BatchTotals &, QWidget *parent) {
        Tstorageloan dialog(target, lot, parent);
        modal::exec(dialog);
    };
    return m;
}

Tloanstoragedetail::Tloanstoragedetail(LineTarget &target, Database &db, QWidget *parent)
    : StockBatchLookupWindow(member(), target, db, parent)
{
}

StockLookupMember Tmovesellstoragedetail::member()
{
    StockLookupMember m = lotPicker("movesellstoragedetail");
    m.crossReference = true;
    m.openLineDialog = moveSellDialog();
    return m;
}

void Tmovesellstoragedetail::setLineDialog(StockLotDialog dialog)
{
    moveSellDialog() = std::move(dialog);
}

Tmovesellstoragedetail::Tmovesellstoragedetail(LineTarget &target, Database &db, QWidget *parent)
    : StockBatchLookupWindow(member(), target, db, parent)
{
}

StockLookupMember Tinvstoragedetail::member()
{
    StockLookupMember m = lotPicker("invstoragedetail");
    m.listEnabledAtCreation = false;
    m.searchFillsTotals = true;
    m.historyButtons = false;
    m.costColumn = true;
    m.panelText = QStringLiteral("正在读取数据进货。。。。。");
    m.okCaption = QStringLiteral("打印");
    // The slot is read at this moment, so a later setLineDialog does not alter settings already
    // built.
    m.openLineDialog = inventoryDialog();
    return m;
}

void Tinvstoragedetail::setLineDialog(StockLotDialog dialog)
{
    inventoryDialog() = std::move(dialog);
}

Tinvstoragedetail::Tinvstoragedetail(LineTarget &target, Database &db, QWidget *parent)
    : StockBatchLookupWindow(member(), target, db, parent)
{
}
