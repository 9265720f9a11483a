#include "Frm_returnloan.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "DraftPrint.h"
#include "Frm_loan_select.h"
#include "LoginGlobals.h"
#include "ModalRunner.h"
#include "ReturnLoanGrid.h"
#include "ReturnLoanPosting.h"
#include "Tdm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace returnloan;
using docwindow::makeEdit;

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

void Treturnloan::addHeaderFields(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    auto *loanLabel = new QLabel(QStringLiteral("借出单号"), header);
    bsSkinEdit2 = makeEdit(header, QStringLiteral("bsSkinEdit2"), loanLabel);
    auto *customerLabel = new QLabel(QStringLiteral("借出客户"), header);
    bsSkinEdit3 = makeEdit(header, QStringLiteral("bsSkinEdit3"), customerLabel);
    // Both come from the loan picked.
    bsSkinEdit2->setReadOnly(true);
    bsSkinEdit3->setReadOnly(true);
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinEdit3});
    fields->addWidget(loanLabel, 0, 2);
    fields->addWidget(bsSkinEdit2, 0, 3);
    fields->addWidget(customerLabel, 0, 4);
    fields->addWidget(bsSkinEdit3, 0, 5);
}

QList<QWidget *> Treturnloan::editableFields() const
{
    return {bsSkinEdit2, bsSkinEdit3};
}

QList<QLineEdit *> Treturnloan::clearedFields() const
{
    return {bsSkinEdit2, bsSkinEdit3};
}

bool Treturnloan::headerComplete() const
{
    return !bsSkinEdit2->text().trimmed().isEmpty() && !bsSkinEdit3->text().trimmed().isEmpty();
}

GridLines::RowTest Treturnloan::completeLine() const
{
    return returnloan::completeLine();
}

ReturnLoanHeader Treturnloan::headerFromFields() const
{
    return {number(), bsSkinEdit2->text().trimmed(), bsSkinEdit3->text().trimmed()};
}

DocumentOutcome Treturnloan::readDocument(int count)
{
    m_lines.clear();
    if (!docwindow::readLines(this, StringGrid1, count, [&](int row) {
            m_lines << ReturnLoanLine::fromCells(rowCells(StringGrid1->lines(), row));
        }))
        return DocumentOutcome::refusal({});
    return ReturnLoanDraft::refusal(headerFromFields(), m_lines);
}

DocumentOutcome Treturnloan::storeDocument(QString *number)
{
    const ReturnLoanSaveResult saved = ReturnLoanDraft(m_db).save(headerFromFields(), m_lines);
    *number = saved.returnloanid;
    return saved.outcome;
}

DocumentOutcome Treturnloan::removeDraft(const QString &number)
{
    return ReturnLoanDraft(m_db).remove(number);
}

DocumentOutcome Treturnloan::checkPosting(const QString &number)
{
    return ReturnLoanPosting(m_db).check(number);
}

DocumentOutcome Treturnloan::postDraft(const QString &number)
{
    return ReturnLoanPosting(m_db).post(number);
}

report::ReportData Treturnloan::readPrint()
{
    return draftprint::read(m_db, returnloandraftrows::draftTable(), number());
}

void Treturnloan::showReturnLines(const QList<ReturnLoanLine> &lines, int minimumRows)
{
    showLines(lines, [](const ReturnLoanLine &line) { return line.toCells(); }, minimumRows);
}

bool Treturnloan::pickDraft()
{
    Treturnloan_select picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    bsSkinEdit1->setText(picker.GetPickedLoanReturnNo());
    bsSkinEdit2->setText(picker.GetPickedLoanReturnLoanNo());
    bsSkinEdit3->setText(picker.GetPickedLoanReturnCustomer());
    showReturnLines(picker.pickedDraft().lines, 50);
    return true;
}

void Treturnloan::bsSkinEdit2DblClick()
{
    Tloan_select picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return;
    // The lines of the loan picked take the place of what the grid held.
    bsSkinEdit2->setText(picker.GetPickedPostedLoanNo());
    bsSkinEdit3->setText(picker.GetPickedPostedLoanCustomer());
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
