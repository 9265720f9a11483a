/*
 * Fills in what the quotation adds to the shared document editor: its grid, two totals, three
 * remarks and the pickers for its cells. Typing in the grid goes through applyTyping(), and
 * showTotals() sums the grid's lines. The remarks live in this window: showPickedDraft() takes
 * them from a loaded draft and fillHeader() puts them into the header.
 */
#include "Frm_quote.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_quote_mark.h"
#include "Frm_quotestoragedetail.h"
#include "ModalRunner.h"
#include "QuoteGrid.h"
#include "SalesDocumentKinds.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace quote;

Tquote::Tquote(QWidget *parent)
    : Tquote(dm->Database1, parent)
{
}

Tquote::Tquote(Database &db, QWidget *parent)
    : DocumentEditor(salesdoc::quote(), db, parent)
{
    // Called here and not from the base constructor, so a virtual call made while building reaches
    // the overrides of Tquote.
    buildFrame(gridSetup());
    StringGrid1->setColumnReadOnly(Amount, true); // price x quantity
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row); });
    });
    start();
}

void Tquote::addTotals(QHBoxLayout *totals)
{
    bsSkinStdLabel6 = docwindow::addTotal(totals, QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel6"),
                                          QStringLiteral("000000000.00"), this);
    bsSkinStdLabel8 = docwindow::addTotal(totals, QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel8"),
                                          QStringLiteral("000000000.00"), this);
    totals->addStretch();
}

void Tquote::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines());
    bsSkinStdLabel6->setText(totals.quantity);
    bsSkinStdLabel8->setText(totals.amount);
}

void Tquote::documentCleared(Cleared why)
{
    // For any other reason the remarks outlive the clearing of the document.
    if (why != Cleared::Abandoned)
        return;
    m_remark1.clear();
    m_remark2.clear();
    m_remark3.clear();
}

void Tquote::fillHeader(TypedRef header) const
{
    QuoteHeader &h = header.as<QuoteHeader>();
    h.remark1 = m_remark1;
    h.remark2 = m_remark2;
    h.remark3 = m_remark3;
}

// Returns true only when the text really changed. Cancelling gives no value, while a remark
// emptied by the user is a value and counts as a change.
bool Tquote::changeRemarks()
{
    const std::optional<QString> remark = Tquote_mark::edit(m_remark1, this);
    if (!remark || *remark == m_remark1)
        return false;
    m_remark1 = *remark;
    return true;
}

void Tquote::showPickedDraft(const PickedDraft &picked)
{
    const QuoteDraftContent &draft = picked.content<QuoteDraftContent>();
    m_remark1 = draft.header.remark1;
    m_remark2 = draft.header.remark2;
    m_remark3 = draft.header.remark3;
}

void Tquote::openLinePicker(int col, int row)
{
    // The look-up gets this window as its line target and writes the line itself, so no text comes
    // back to store here.
    if (col == Model) {
        if (docwindow::confirmReplaceLine(this, *this)) {
            Tquotestoragedetail lookup(*this, m_db, this);
            modal::exec(lookup);
        }
        return;
    }
    // Stays without a value for columns that have no picker, so their cell is not touched.
    std::optional<QString> picked;
    switch (col) {
    case Company: picked = windows::runPicker(QStringLiteral("Tcompany"), m_db, this); break;
    case Unit: picked = windows::runPicker(QStringLiteral("TFunit"), m_db, this); break;
    case Pack: picked = windows::runPicker(QStringLiteral("Tpack"), m_db, this); break;
    default: break;
    }
    // A picker left without a pick leaves the cell as it was.
    if (picked)
        StringGrid1->setCell(col, row, picked->trimmed());
}
