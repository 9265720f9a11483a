/*
 * Fits the shared document editor to purchase inquiries by overriding its hooks. The remarks and
 * the loaded-draft flag live outside the header fields: a picked draft sets them, fillHeader hands
 * the remarks over for saving, and readOwnBeforeSave acts on the flag. Lines come from a column
 * picker or the stock look-up, which writes back through this window as its line target.
 */
#include "Frm_inquire.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_inquire_mark.h"
#include "Frm_inquirestoragedetail.h"
#include "LoginGlobals.h"
#include "ModalRunner.h"
#include "PurchaseDocumentKinds.h"
#include "PurchaseGridPickers.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QHBoxLayout>
#include <QLabel>

using purchasegrid::Kind;

Tinquire::Tinquire(QWidget *parent)
    : Tinquire(dm->Database1, parent)
{
}

Tinquire::Tinquire(Database &db, QWidget *parent)
    : DocumentEditor(purchasedoc::inquiry(), db, parent)
{
    // Called here rather than in the base constructor, where virtual calls would not yet reach
    // this class's overrides.
    buildFrame(purchasegrid::gridSetup(Kind::Inquiry));
    start();
}

void Tinquire::addTotals(QHBoxLayout *totals)
{
    // showTotals and documentCleared use this label without a null check, so it must exist before
    // either runs.
    bsSkinStdLabel6 = docwindow::addTotal(totals, QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel6"),
                                          QStringLiteral("000000000.00"), this);
    totals->addStretch();
}

void Tinquire::showTotals()
{
    // Without a quantity from totalsOf the label keeps its last text.
    if (const std::optional<QString> quantity = purchasegrid::totalsOf(StringGrid1->lines(), Kind::Inquiry).quantity)
        bsSkinStdLabel6->setText(*quantity);
}

void Tinquire::documentCleared(Cleared why)
{
    bsSkinStdLabel6->setText(QStringLiteral("0.00"));
    // After a removal the remarks stay; the other reasons empty them.
    if (why != Cleared::Removed)
        m_remarks = {QString(), QString(), QString()};
    // Other ways of clearing keep the flag, so a save after them still puts the current user in as
    // inquirer.
    if (why == Cleared::New)
        m_loadedFromDraft = false;
}

void Tinquire::fillHeader(TypedRef header) const
{
    header.as<InquiryHeader>().remarks = m_remarks;
}

bool Tinquire::readOwnBeforeSave()
{
    // Whoever saves a loaded inquiry is its inquirer.
    if (m_loadedFromDraft)
        setFieldText(QStringLiteral("bsSkinEdit3"), CurrentUserName);
    return true;
}

// True only for a real change: cancelling, or confirming the same texts, returns false.
bool Tinquire::changeRemarks()
{
    const std::optional<QStringList> remarks = Tinquire_mark::edit(m_remarks, this);
    if (!remarks || *remarks == m_remarks)
        return false;
    m_remarks = *remarks;
    return true;
}

void Tinquire::showPickedDraft(const PickedDraft &picked)
{
    const InquiryContent &draft = picked.content<InquiryContent>();
    m_remarks = draft.header.remarks;
    m_loadedFromDraft = true;
}

void Tinquire::openLinePicker(int col, int row)
{
    const purchasegrid::Picker picker = purchasegrid::pickerAt(Kind::Inquiry, col);
    // Other columns fetch a single value into the clicked cell; leaving the picker without a pick
    // changes nothing.
    if (picker != purchasegrid::Picker::Lookup) {
        if (const std::optional<QString> picked = purchasegrid::pickValue(picker, m_db, this))
            StringGrid1->setCell(col, row, *picked);
        return;
    }
    // Asked before the look-up opens, since a line chosen there replaces the present one.
    if (!docwindow::confirmReplaceLine(this, *this))
        return;
    Tinquirestoragedetail lookup(*this, m_db, this);
    modal::exec(lookup);
}
