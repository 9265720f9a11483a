/*
 * Fills in what a sales return adds to the shared document editor. The sale picker hands a posted
 * sale to loadSale(), which copies its header fields and lines into the window; the user then
 * edits the grid, where applyTyping() updates the typed row. The remark and the tax-rate text are
 * kept in members, set from a picked sale or draft and written back by fillHeader().
 */
#include "Frm_returnsell.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_returnsell_mark.h"
#include "Frm_sell_select.h"
#include "ModalRunner.h"
#include "ReturnSellGrid.h"
#include "SalesDocumentKinds.h"
#include "StringGrid.h"
#include "Tdm.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace returnsell;
using Quietly = docwindow::UnsavedChanges::Quiet;

namespace {

// A new window's tax-rate text, until a sale is picked.
QString defaultRateText()
{
    return QStringLiteral("17%");
}

} // namespace

Treturnsell::Treturnsell(QWidget *parent)
    : Treturnsell(dm->Database1, parent)
{
}

Treturnsell::Treturnsell(Database &db, QWidget *parent)
    : DocumentEditor(salesdoc::returnSell(), db, parent)
    , m_qrate(defaultRateText())
{
    // The frame is built before StringGrid1 is used below, and from this constructor, so virtual
    // calls reach the overrides of Treturnsell.
    buildFrame(gridSetup());
    for (int col : readOnlyColumns())
        StringGrid1->setColumnReadOnly(col, true);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row); });
    });
    start();
}

void Treturnsell::addTotals(QHBoxLayout *totals)
{
    bsSkinStdLabel7 = docwindow::addTotal(totals, QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel7"),
                                          QStringLiteral("000000000.00"), this);
    bsSkinStdLabel8 = docwindow::addTotal(totals, QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel8"),
                                          QStringLiteral("000000000.00"), this);
    totals->addStretch();
}

void Treturnsell::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines());
    bsSkinStdLabel7->setText(totals.quantity);
    bsSkinStdLabel8->setText(totals.amount);
}

int Treturnsell::targetRow() const
{
    // Lines start at row 1. With no current row (-1) or with row 0 the result is 1; row 4 stays 4.
    return std::max(1, StringGrid1->currentRow());
}

void Treturnsell::writeLine(const QStringList &cells)
{
    StringGrid1->writeLine(targetRow(), cells);
}

void Treturnsell::fillHeader(TypedRef header) const
{
    ReturnSellHeader &h = header.as<ReturnSellHeader>();
    h.remark = m_remark;
    h.qrate = m_qrate;
}

void Treturnsell::showReturnLines(const QList<ReturnSellLine> &lines, int minimumRows)
{
    showLines(lines, [](const ReturnSellLine &line) { return line.toCells(); }, minimumRows);
}

bool Treturnsell::changeRemarks()
{
    // No value means the dialog was cancelled. An unchanged text also returns false, so the caller
    // is not told of a change that did not happen.
    const std::optional<QString> remark = Treturnsell_mark::edit(m_remark, this);
    if (!remark || *remark == m_remark)
        return false;
    m_remark = *remark;
    return true;
}

void Treturnsell::showPickedDraft(const PickedDraft &picked)
{
    const ReturnSellContent &draft = picked.content<ReturnSellContent>();
    m_remark = draft.header.remark;
    // Saved again, the return keeps the rate text of its sale.
    if (!draft.header.qrate.isEmpty())
        m_qrate = draft.header.qrate;
}

void Treturnsell::openOwnPicker(const QString &)
{
    bsSkinEdit2DblClick();
}

void Treturnsell::bsSkinEdit2DblClick()
{
    if (!mayDropUnsaved(m_changes.any() && StringGrid1->lines().holdsLine(1)))
        return;
    Tsell_select picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (!picker.hasPick())
        return;
    // The sale is passed by reference out of the picker, which lives until this method ends.
    loadSale(picker.pickedSale());
}

void Treturnsell::loadSale(const PostedSale &sale)
{
    {
        // Filling the fields and the grid is not the user's typing, so change tracking is quiet
        // for this block. The block closes before note() below, which records the pick as one
        // change.
        Quietly quiet(m_changes);
        setFieldText(QStringLiteral("bsSkinEdit2"), sale.sellid);
        setFieldText(QStringLiteral("bsSkinEdit4"), sale.address);
        setFieldText(QStringLiteral("bsSkinEdit5"), sale.telephone);
        setFieldText(QStringLiteral("bsSkinEdit6"), sale.noth);
        setFieldText(QStringLiteral("bsSkinEdit7"), sale.banknumber);
        setFieldText(QStringLiteral("bsSkinEdit8"), sale.bankname);
        setFieldText(QStringLiteral("bsSkinEdit3"), sale.taskman);
        setFieldText(QStringLiteral("edt1"), sale.client);
        // Asks for at least 50 grid rows, even when the sale has fewer lines.
        showReturnLines(sale.lines, 50);
    }
    // A sale without a rate text keeps the present one, for example "17%" in a new window.
    if (!sale.qrate.isEmpty())
        m_qrate = sale.qrate;
    // A new pick is work not saved yet.
    m_changes.note();
}
