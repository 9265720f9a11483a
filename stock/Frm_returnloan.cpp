#include "Frm_returnloan.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_loan_select.h"
#include "LoginGlobals.h"
#include "ModalRunner.h"
#include "ReturnLoanGrid.h"
#include "Tdm.h"


using namespace returnloan;

Treturnloan::Treturnloan(QWidget *parent)
    : Treturnloan(dm->Database1, parent)
{
}

Treturnloan::Treturnloan(Database &db, QWidget *parent)
    : DocumentEditor(stockdoc::returnLoan(), db, parent)
{
    buildFrame(gridSetup(), Quantity);
    // What comes from the loan line is not typed over.
    for (int col : loanColumns())
        StringGrid1->setColumnReadOnly(col, true);
    StringGrid1->setColumnHidden(LoanLineKey, true);
    start();
}

void Treturnloan::showReturnLines(const QList<ReturnLoanLine> &lines, int minimumRows)
{
    showLines(lines, [](const ReturnLoanLine &line) { return line.toCells(); }, minimumRows);
}

void Treturnloan::openOwnPicker(const QString &)
{
    bsSkinEdit2DblClick();
}

void Treturnloan::bsSkinEdit2DblClick()
{
    Tloan_select picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return;
    // The lines of the loan picked take the place of what the grid held.
    setFieldText(QStringLiteral("bsSkinEdit2"), picker.GetPickedPostedLoanNo());
    setFieldText(QStringLiteral("bsSkinEdit3"), picker.GetPickedPostedLoanCustomer());
    showReturnLines(picker.pickedLines(), 101);
    m_changes.note();
}

void Treturnloan::cellSelected(int, int row)
{
    // Whoever edits a line hands it back.
    if (state() == State::Editing && StringGrid1->lines().holdsLine(row)
        && StringGrid1->cell(Taskman, row) != CurrentUserName)
        StringGrid1->setCell(Taskman, row, CurrentUserName);
}
