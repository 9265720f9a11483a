#include "Frm_loan.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "DraftPrint.h"
#include "Frm_loan_select2.h"
#include "Frm_loanstoragedetail.h"
#include "Frm_selectname.h"
#include "LoanGrid.h"
#include "LoanPosting.h"
#include "LoginGlobals.h"
#include "ModalRunner.h"
#include "PickedRecords.h"
#include "Sql.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace loan;
using docwindow::makeEdit;
using Quietly = docwindow::UnsavedChanges::Quiet;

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
    bsSkinMaskEdit1->setText(sql::dateText(QDate::currentDate()));
    bsSkinEdit3->setText(CurrentUserName);
    start();
}

void Tloan::addHeaderFields(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    auto *customerLabel = new QLabel(QStringLiteral("借出客户"), header);
    bsSkinEdit2 = makeEdit(header, QStringLiteral("bsSkinEdit2"), customerLabel);
    auto *staffLabel = new QLabel(QStringLiteral("经手人"), header);
    bsSkinEdit3 = makeEdit(header, QStringLiteral("bsSkinEdit3"), staffLabel);
    auto *dateLabel = new QLabel(QStringLiteral("借出日期"), header);
    bsSkinMaskEdit1 = makeEdit(header, QStringLiteral("bsSkinMaskEdit1"), dateLabel);
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    auto *remarkLabel = new QLabel(QStringLiteral("备注 ：   "), header);
    bsSkinEdit4 = makeEdit(header, QStringLiteral("bsSkinEdit4"), remarkLabel);
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinEdit3, bsSkinMaskEdit1});

    fields->addWidget(customerLabel, 0, 2);
    fields->addWidget(bsSkinEdit2, 0, 3);
    fields->addWidget(staffLabel, 0, 4);
    fields->addWidget(bsSkinEdit3, 0, 5);
    fields->addWidget(dateLabel, 1, 0);
    fields->addWidget(bsSkinMaskEdit1, 1, 1);
    fields->addWidget(remarkLabel, 1, 2);
    fields->addWidget(bsSkinEdit4, 1, 3, 1, 3);
}

QList<QWidget *> Tloan::editableFields() const
{
    return {bsSkinEdit2, bsSkinEdit3, bsSkinMaskEdit1};
}

QList<QLineEdit *> Tloan::clearedFields() const
{
    return {bsSkinEdit2};
}

bool Tloan::headerComplete() const
{
    return !bsSkinEdit2->text().trimmed().isEmpty() && !bsSkinEdit3->text().trimmed().isEmpty();
}

GridLines::RowTest Tloan::completeLine() const
{
    return loan::completeLine();
}

LoanHeader Tloan::headerFromFields() const
{
    return {number(), bsSkinEdit2->text().trimmed(), bsSkinEdit3->text().trimmed(), bsSkinMaskEdit1->text()};
}

DocumentOutcome Tloan::readDocument(int count)
{
    m_lines.clear();
    if (!docwindow::readLines(this, StringGrid1, count,
                              [&](int row) { m_lines << LoanLine::fromCells(rowCells(StringGrid1->lines(), row)); }))
        return DocumentOutcome::refusal({});
    return LoanDraft::refusal(headerFromFields(), m_lines);
}

DocumentOutcome Tloan::storeDocument(QString *number)
{
    m_saved = LoanDraft(m_db).save(headerFromFields(), m_lines);
    *number = m_saved.loanid;
    return m_saved.outcome;
}

void Tloan::showSavedLines()
{
    showLoanLines(m_saved.lines, 0);
}

void Tloan::showLoanLines(const QList<LoanLine> &lines, int minimumRows)
{
    showLines(lines, [](const LoanLine &line) { return line.toCells(); }, minimumRows);
}

DocumentOutcome Tloan::removeDraft(const QString &number)
{
    return LoanDraft(m_db).remove(number);
}

DocumentOutcome Tloan::checkPosting(const QString &number)
{
    return LoanPosting(m_db).check(number);
}

DocumentOutcome Tloan::postDraft(const QString &number)
{
    return LoanPosting(m_db).post(number);
}

report::ReportData Tloan::readPrint()
{
    return draftprint::read(m_db, loandraftrows::draftTable(), number());
}

bool Tloan::pickDraft()
{
    Tloan_select2 picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    const LoanDraftContent &draft = picker.pickedDraft();
    bsSkinEdit1->setText(picker.GetPickedLoanNo());
    bsSkinEdit2->setText(picker.GetPickedLoanCustomer());
    bsSkinEdit3->setText(picker.GetPickedLoanStaff());
    bsSkinMaskEdit1->setText(picker.GetPickedLoanDate());
    showLoanLines(draft.lines, 50);
    return true;
}

void Tloan::bsSkinEdit2DblClick()
{
    if (const auto picked = windows::runRecordPicker<PickedCustomer>(QStringLiteral("Tclient_select"), m_db, this))
        bsSkinEdit2->setText(picked->name.trimmed());
}

void Tloan::bsSkinEdit3DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit3->setText(name->trimmed());
}

void Tloan::openLinePicker(int col, int)
{
    if (col != Model || !docwindow::confirmReplaceLine(this, *this))
        return;
    Tloanstoragedetail picker(*this, m_db, this);
    modal::exec(picker);
}
