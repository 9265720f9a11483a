#include "Frm_return.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_return_mark.h"
#include "Frm_return_select.h"
#include "Frm_stock_select.h"
#include "LoginGlobals.h"
#include "ModalRunner.h"
#include "PurchaseDocumentKinds.h"
#include "PurchaseReturnGrid.h"
#include "PurchaseReturnPosting.h"
#include "PurchaseReturnPrint.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace purchasereturn;
using docwindow::makeEdit;
using Quietly = docwindow::UnsavedChanges::Quiet;

TFreturn::TFreturn(QWidget *parent)
    : TFreturn(dm->Database1, parent)
{
}

TFreturn::TFreturn(Database &db, QWidget *parent)
    : DocumentEditor(purchasedoc::purchaseReturn(), db, parent)
{
    buildFrame(gridSetup());
    // Everything but the quantity comes from the receipt.
    for (int col = Supplier; col < ColumnCount; ++col)
        StringGrid1->setColumnReadOnly(col, col != Quantity);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int col, int row) {
        // Cell by cell, so the editor being typed into stays open.
        if (col == Quantity)
            StringGrid1->setCell(Amount, row, amountText(StringGrid1->cell(Quantity, row), StringGrid1->cell(Price, row)));
    });
    MaskEdit1->setText(sql::dateText(QDate::currentDate()));
    start();
}

void TFreturn::addHeaderFields(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    auto *receiptLabel = new QLabel(QStringLiteral("原进货单"), header);
    bsSkinEdit2 = makeEdit(header, QStringLiteral("bsSkinEdit2"), receiptLabel);
    auto *dateLabel = new QLabel(QStringLiteral("退货日期"), header);
    MaskEdit1 = makeEdit(header, QStringLiteral("MaskEdit1"), dateLabel);
    MaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    auto *supplierLabel = new QLabel(QStringLiteral("供应商名称："), header);
    edt1 = makeEdit(header, QStringLiteral("edt1"), supplierLabel);
    // Filled by the pickers only.
    for (QLineEdit *picked : {bsSkinEdit2, edt1})
        picked->setReadOnly(true);
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    m_changes.watch({MaskEdit1});

    fields->addWidget(receiptLabel, 0, 2);
    fields->addWidget(bsSkinEdit2, 0, 3);
    fields->addWidget(dateLabel, 0, 4);
    fields->addWidget(MaskEdit1, 0, 5);
    fields->addWidget(supplierLabel, 1, 0);
    fields->addWidget(edt1, 1, 1, 1, 3);
}

void TFreturn::addTotals(QHBoxLayout *totals)
{
    bsSkinStdLabel5 = docwindow::addTotal(totals, QStringLiteral("总数量 ："), QStringLiteral("bsSkinStdLabel5"),
                                          QStringLiteral("0000000000.00"), this);
    bsSkinStdLabel7 = docwindow::addTotal(totals, QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel7"),
                                          QStringLiteral("0000000000.00"), this);
    totals->addStretch();
}

void TFreturn::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines());
    bsSkinStdLabel5->setText(totals.quantity);
    bsSkinStdLabel7->setText(totals.amount);
}

int TFreturn::targetRow() const
{
    return std::max(1, StringGrid1->currentRow());
}

void TFreturn::writeLine(const QStringList &cells)
{
    StringGrid1->writeLine(targetRow(), cells);
}

QList<QWidget *> TFreturn::editableFields() const
{
    return {bsSkinEdit2, MaskEdit1};
}

QList<QLineEdit *> TFreturn::clearedFields() const
{
    return {bsSkinEdit2, edt1};
}

void TFreturn::stateEntered(State state)
{
    // A new return has no lines to show until a receipt is picked.
    StringGrid1->setEnabled(state != State::Idle && holdsLine(1));
}

void TFreturn::documentCleared(Cleared why)
{
    if (why == Cleared::New || why == Cleared::Posted)
        m_remark.clear();
}

GridLines::RowTest TFreturn::completeLine() const
{
    return purchasereturn::completeLine();
}

PurchaseReturnHeader TFreturn::headerFromFields() const
{
    PurchaseReturnHeader h;
    h.returnid = bsSkinEdit1->text();
    h.returntime = MaskEdit1->text();
    h.stockno = bsSkinEdit2->text();
    h.supplier = edt1->text();
    h.remark = m_remark;
    return h;
}

DocumentOutcome TFreturn::readDocument(int count)
{
    m_lines.clear();
    if (!docwindow::readLines(this, StringGrid1, count, [&](int row) {
            m_lines << PurchaseReturnLine::fromCells(rowCells(StringGrid1->lines(), row));
        }))
        return DocumentOutcome::refusal({});
    return PurchaseReturnDraft::refusal(headerFromFields(), m_lines);
}

DocumentOutcome TFreturn::storeDocument(QString *number)
{
    m_saved = PurchaseReturnDraft(m_db).save(headerFromFields(), m_lines);
    *number = m_saved.returnid;
    return m_saved.outcome;
}

void TFreturn::showSavedLines()
{
    StringGrid1->changeLines([&](GridLines &grid) {
        for (int i = 0; i < m_saved.lines.size(); ++i)
            grid.writeRow(i + 1, m_saved.lines[i].savedCells());
    });
}

void TFreturn::showReturnLines(const QList<PurchaseReturnLine> &lines)
{
    showLines(lines, [](const PurchaseReturnLine &line) { return line.toCells(); }, 100);
}

DocumentOutcome TFreturn::removeDraft(const QString &number)
{
    return PurchaseReturnDraft(m_db).remove(number);
}

DocumentOutcome TFreturn::checkPosting(const QString &number)
{
    return PurchaseReturnPosting(m_db).check(number);
}

DocumentOutcome TFreturn::postDraft(const QString &number)
{
    return PurchaseReturnPosting(m_db).post(number);
}

report::ReportData TFreturn::readPrint()
{
    return PurchaseReturnPrint::read(m_db, bsSkinEdit1->text());
}

void TFreturn::previewPrint(int, const report::ReportData &data)
{
    PurchaseReturnPrint(data).preview(this);
}

bool TFreturn::changeRemarks()
{
    const std::optional<QString> remark = Treturn_mark::edit(m_remark, this);
    if (!remark || *remark == m_remark)
        return false;
    m_remark = *remark;
    return true;
}

bool TFreturn::pickDraft()
{
    Treturn_select picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    const PurchaseReturnContent &draft = picker.pickedDraft();
    bsSkinEdit1->setText(picker.GetPickedPurchaseReturnNo().trimmed());
    bsSkinEdit2->setText(picker.GetPickedPurchaseReturnReceiptNo().trimmed());
    MaskEdit1->setText(picker.GetPickedPurchaseReturnDate().trimmed());
    edt1->setText(draft.header.supplier.trimmed());
    showReturnLines(draft.lines);
    m_remark = draft.header.remark;
    return true;
}

void TFreturn::bsSkinEdit2DblClick()
{
    if (state() != State::Editing || !mayDropUnsaved(m_changes.any()))
        return;
    Tstock_select picker(m_db, CurrentUserName, this);
    modal::exec(picker);
    // 退出 leaves the receipt and its lines as they were.
    if (!picker.hasPick())
        return;
    const QList<PurchaseReturnLine> &lines = picker.pickedLines();
    {
        Quietly quiet(m_changes);
        showReturnLines(lines);
        bsSkinEdit2->setText(picker.GetPickedPostedReceiptNo().trimmed());
        edt1->setText(lines.last().supplier);
    }
    m_changes.note();
    setState(State::Editing);
}
