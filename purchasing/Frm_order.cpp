#include "Frm_order.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_order_mark.h"
#include "Frm_orderstoragedetail.h"
#include "ModalRunner.h"
#include "PurchaseDocumentKinds.h"
#include "PurchaseGridPickers.h"
#include "PurchaseOrderPrint.h"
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
    buildFrame(purchasegrid::gridSetup(Kind::Order));
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { purchasegrid::applyTyping(lines, row); });
    });
    start();
}

void Torder::addTotals(QHBoxLayout *totals)
{
    bsSkinStdLabel10 = docwindow::addTotal(totals, QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel10"),
                                           QStringLiteral("000000000.00"), this);
    bsSkinStdLabel12 = docwindow::addTotal(totals, QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel12"),
                                           QStringLiteral("000000000.00"), this);
    totals->addStretch();
}

void Torder::showTotals()
{
    const purchasegrid::Totals totals = purchasegrid::totalsOf(StringGrid1->lines(), Kind::Order);
    if (totals.quantity)
        bsSkinStdLabel10->setText(*totals.quantity);
    if (totals.amount)
        bsSkinStdLabel12->setText(*totals.amount);
}

QString Torder::exchangeRateText() const
{
    return fieldText(QStringLiteral("edt1"));
}

void Torder::documentCleared(Cleared)
{
    bsSkinStdLabel10->setText(QStringLiteral("0.00"));
    bsSkinStdLabel12->setText(QStringLiteral("0.00"));
    m_remarks = {QString(), QString(), QString(), QString()};
}

GridLines::RowTest Torder::completeLine() const
{
    return purchasegrid::completeLine(Kind::Order);
}

PurchaseOrderHeader Torder::headerFromFields() const
{
    PurchaseOrderHeader h;
    readHeader(h);
    h.remarks = m_remarks;
    return h;
}

DocumentOutcome Torder::readDocument(int count)
{
    m_lines.clear();
    const bool read = docwindow::readLines(this, StringGrid1, count, [&](int row) {
        m_lines << PurchaseOrderLine::fromCells(purchasegrid::rowCells(StringGrid1->lines(), Kind::Order, row));
    });
    if (!read)
        return DocumentOutcome::refusal({});
    return PurchaseOrderDraft::refusal(headerFromFields(), m_lines);
}

DocumentOutcome Torder::storeDocument(QString *number)
{
    m_saved = PurchaseOrderDraft(m_db).save(headerFromFields(), m_lines);
    *number = m_saved.orderid;
    return m_saved.outcome;
}

void Torder::showSavedLines()
{
    showLines(m_saved.lines, [](const PurchaseOrderLine &line) { return line.toCells(); });
    StringGrid1->setFocus();
}

void Torder::previewPrint(int item, const report::ReportData &data)
{
    const auto layout = item == 0 ? PurchaseOrderPrint::Layout::Order : PurchaseOrderPrint::Layout::DeliveryNote;
    PurchaseOrderPrint(layout, data).preview(this);
}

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
    const PurchaseOrderContent &draft = picked.content<PurchaseOrderContent>();
    showLines(draft.lines, [](const PurchaseOrderLine &line) { return line.toCells(); }, 101);
    m_remarks = draft.header.remarks;
}

void Torder::openLinePicker(int col, int row)
{
    const purchasegrid::Picker picker = purchasegrid::pickerAt(Kind::Order, col);
    if (picker != purchasegrid::Picker::Lookup) {
        if (const std::optional<QString> picked = purchasegrid::pickValue(picker, m_db, this))
            StringGrid1->setCell(col, row, *picked);
        return;
    }
    if (!docwindow::confirmReplaceLine(this, *this))
        return;
    Torderstoragedetail lookup(*this, m_db, this);
    modal::exec(lookup);
}
