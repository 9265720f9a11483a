/*
 * Supplies what the purchase return adds to the shared document editor: its totals, its remark and
 * the picker for the receipt being returned. Picking a receipt replaces the grid's lines and the
 * receipt and supplier fields, after which only the quantity can be edited. An edited quantity
 * recalculates that row's amount at once. The remark lives in m_remark, outside the grid, and is
 * copied into the header by fillHeader() and back by showPickedDraft().
 */
#include "Frm_return.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_return_mark.h"
#include "Frm_stock_select.h"
#include "LoginGlobals.h"
#include "ModalRunner.h"
#include "PurchaseDocumentKinds.h"
#include "PurchaseReturnGrid.h"
#include "StringGrid.h"
#include "Tdm.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace purchasereturn;
using Quietly = docwindow::UnsavedChanges::Quiet;

// Dereferences the global dm, so the data module must exist before a window is made this way.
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
    start();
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
    // Without a current line the grid can report a row below 1; the minimum keeps writeLine() off
    // the title row.
    return std::max(1, StringGrid1->currentRow());
}

void TFreturn::writeLine(const QStringList &cells)
{
    StringGrid1->writeLine(targetRow(), cells);
}

void TFreturn::stateEntered(State state)
{
    // A new return has no lines to show until a receipt is picked.
    StringGrid1->setEnabled(state != State::Idle && holdsLine(1));
}

void TFreturn::documentCleared(Cleared why)
{
    // Clearing for another reason keeps the remark.
    if (why == Cleared::New || why == Cleared::Posted)
        m_remark.clear();
}

void TFreturn::fillHeader(TypedRef header) const
{
    header.as<PurchaseReturnHeader>().remark = m_remark;
}

void TFreturn::showReturnLines(const QList<PurchaseReturnLine> &lines)
{
    showLines(lines, [](const PurchaseReturnLine &line) { return line.toCells(); }, 100);
}

bool TFreturn::changeRemarks()
{
    const std::optional<QString> remark = Treturn_mark::edit(m_remark, this);
    // No value and an unchanged text both count as no change, so true means that m_remark really
    // differs.
    if (!remark || *remark == m_remark)
        return false;
    m_remark = *remark;
    return true;
}

void TFreturn::showPickedDraft(const PickedDraft &picked)
{
    const PurchaseReturnContent &draft = picked.content<PurchaseReturnContent>();
    m_remark = draft.header.remark;
}

void TFreturn::openOwnPicker(const QString &)
{
    bsSkinEdit2DblClick();
}

void TFreturn::bsSkinEdit2DblClick()
{
    // The state is tested first, so mayDropUnsaved() is called only while editing.
    if (state() != State::Editing || !mayDropUnsaved(m_changes.any()))
        return;
    Tstock_select picker(m_db, CurrentUserName, this);
    modal::exec(picker);
    // 退出 leaves the receipt and its lines as they were.
    if (!picker.hasPick())
        return;
    // A reference into the picker, valid because the picker lives until this function returns.
    const QList<PurchaseReturnLine> &lines = picker.pickedLines();
    {
        // The guard covers the block in which the program itself fills the fields, and it ends
        // before note() records the pick as one change.
        Quietly quiet(m_changes);
        showReturnLines(lines);
        setFieldText(QStringLiteral("bsSkinEdit2"), picker.GetPickedPostedReceiptNo().trimmed());
        // last() needs a non-empty list. Tstock_select guarantees this by setting its pick only
        // when the receipt has lines.
        setFieldText(QStringLiteral("edt1"), lines.last().supplier);
    }
    m_changes.note();
    setState(State::Editing);
}
