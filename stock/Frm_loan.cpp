#include "Frm_loan.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_loanstoragedetail.h"
#include "LoanGrid.h"
#include "ModalRunner.h"
#include "Tdm.h"


using namespace loan;

Tloan::Tloan(QWidget *parent)
    : Tloan(dm->Database1, parent)
{
}

Tloan::Tloan(Database &db, QWidget *parent)
    : DocumentEditor(stockdoc::loan(), db, parent)
{
    buildFrame(gridSetup(), Quantity);
    // The lot columns name the lot lent from; only a lot pick fills them.
    for (int col : pickedColumns())
        StringGrid1->setColumnReadOnly(col, true);
    start();
}

void Tloan::openLinePicker(int col, int)
{
    if (col != Model || !docwindow::confirmReplaceLine(this, *this))
        return;
    Tloanstoragedetail picker(*this, m_db, this);
    modal::exec(picker);
}
