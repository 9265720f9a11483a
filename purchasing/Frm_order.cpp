/*
 * Fits the shared document editor to purchase orders by overriding its hooks. Typing in the grid
 * is passed to applyTyping for the edited row, and the totals are taken from all grid lines. The
 * four remarks are kept in m_remarks beside the header fields: a picked draft or the remark dialog
 * sets them, and fillHeader hands them over for saving. The stock look-up gets this window as its
 * line target.
 */
#include "Frm_order.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_order_mark.h"
#include "Frm_orderstoragedetail.h"
#include "ModalRunner.h"
#include "PurchaseDocumentKinds.h"
#include "PurchaseGridPickers.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QHBoxLayout>
#include <QLabel>

using purchasegrid::Kind;

Torder::Torder(QWidget *parent)
    : Torder(dm->Database1, parent)
{
}

Torder::Torder(Database &db, QWidget *parent)
    : DocumentEditor(purchasedoc::order(), db, parent)
{
    // Has to come before the connect below, which needs the grid; start() follows once typing is
    // wired up.
    buildFrame(purchasegrid::gridSetup(Kind::Order));
    // The column is ignored: whichever cell was edited, the whole row is handed on.
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { purchasegrid::applyTyping(lines, row); });
    });
    start();
}

void Torder::addTotals(QHBoxLayout *totals)
{
    // Both labels are used unchecked by showTotals and documentCleared, so this must run before
    // them.
    bsSkinStdLabel10 = docwindow::addTotal(totals, QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel10"),
                                           QStringLiteral("000000000.00"), this);
    bsSkinStdLabel12 = docwindow::addTotal(totals, QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel12"),
                                           QStringLiteral("000000000.00"), this);
    totals->addStretch();
}

void Torder::showTotals()
{
    const purchasegrid::Totals totals = purchasegrid::totalsOf(StringGrid1->lines(), Kind::Order);
    // Quantity and amount are independent: one that totalsOf leaves out keeps its label's last
    // text.
    if (totals.quantity)
        bsSkinStdLabel10->setText(*totals.quantity);
    if (totals.amount)
        bsSkinStdLabel12->setText(*totals.amount);
}

// The field's text as it stands, not parsed or checked here.
QString Torder::exchangeRateText() const
{
    return fieldText(QStringLiteral("edt1"));
}

// The reason makes no difference here: the totals and all four remarks are reset each time.
void Torder::documentCleared(Cleared)
{
    bsSkinStdLabel10->setText(QStringLiteral("0.00"));
    bsSkinStdLabel12->setText(QStringLiteral("0.00"));
    m_remarks = {QString(), QString(), QString(), QString()};
}

void Torder::fillHeader(TypedRef header) const
{
    header.as<PurchaseOrderHeader>().remarks = m_remarks;
}

// Puts the keyboard back in the grid so that typing can go on after a save.
void Torder::draftSaved(TypedRef)
{
    StringGrid1->setFocus();
}

// Returns false when the dialog is cancelled or the texts are the same, so true stands for a real
// change.
bool Torder::changeRemarks()
{
    const std::optional<QStringList> remarks = Torder_mark::edit(m_remarks, this);
    if (!remarks || *remarks == m_remarks)
        return false;
    m_remarks = *remarks;
    return true;
}

void Torder::showPickedDraft(const PickedDraft &picked)
{
    // The content type must match the kind of draft this editor was built for.
    const PurchaseOrderContent &draft = picked.content<PurchaseOrderContent>();
    m_remarks = draft.header.remarks;
}

void Torder::openLinePicker(int col, int row)
{
    const purchasegrid::Picker picker = purchasegrid::pickerAt(Kind::Order, col);
    // Only the look-up replaces a whole line and so asks first; other pickers fill just the
    // clicked cell.
    if (picker != purchasegrid::Picker::Lookup) {
        if (const std::optional<QString> picked = purchasegrid::pickValue(picker, m_db, this))
            StringGrid1->setCell(col, row, *picked);
        return;
    }
    if (!docwindow::confirmReplaceLine(this, *this))
        return;
    // Kept on the stack, since the modal call returns only after the look-up has closed.
    Torderstoragedetail lookup(*this, m_db, this);
    modal::exec(lookup);
}
