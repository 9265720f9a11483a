/*
 * Sets up the stocktaking editor and opens its lot picker. The frame must be built before the
 * picked columns of StringGrid1 are locked, and start() comes last.
 */
#include "Frm_Inventorying.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_loanstoragedetail.h"
#include "Frm_storageinv.h"
#include "InventoryGrid.h"
#include "ModalRunner.h"
#include "Tdm.h"


using namespace inventory;

TInventorying::TInventorying(QWidget *parent)
    : TInventorying(dm->Database1, parent)
{
}

TInventorying::TInventorying(Database &db, QWidget *parent)
    : DocumentEditor(stockdoc::inventory(), db, parent)
{
    buildFrame(gridSetup(), Quantity);
    // Only a lot pick names the stock a line counts.
    for (int col : pickedColumns())
        StringGrid1->setColumnReadOnly(col, true);
    start();
}

void TInventorying::openLinePicker(int col, int)
{
    // A request from another column is ignored.
    if (col != Model)
        return;
    // A static call, made before the picker exists: lots picked there then go through Tstorageinv.
    Tinvstoragedetail::setLineDialog(
        [](LineTarget &target, const PickedBatch &lot, const BatchTotals &totals, QWidget *parent) {
            Tstorageinv dialog(target, lot, totals, parent);
            modal::exec(dialog);
        });
    Tinvstoragedetail picker(*this, m_db, this);
    modal::exec(picker);
}
