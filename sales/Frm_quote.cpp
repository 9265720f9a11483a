#include "Frm_quote.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_quote_mark.h"
#include "Frm_quotestoragedetail.h"
#include "ModalRunner.h"
#include "QuoteGrid.h"
#include "QuotePrint.h"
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
    if (why != Cleared::Abandoned)
        return;
    m_remark1.clear();
    m_remark2.clear();
    m_remark3.clear();
}

GridLines::RowTest Tquote::completeLine() const
{
    return quote::completeLine();
}

QuoteHeader Tquote::headerFromFields() const
{
    QuoteHeader h;
    readHeader(h);
    h.remark1 = m_remark1;
    h.remark2 = m_remark2;
    h.remark3 = m_remark3;
    return h;
}

DocumentOutcome Tquote::readDocument(int count)
{
    m_lines.clear();
    const bool read = docwindow::readLines(this, StringGrid1, count, [&](int row) {
        m_lines << QuoteLine::fromCells(rowCells(StringGrid1->lines(), row));
    });
    return read ? QuoteDraft::refusal(headerFromFields(), m_lines) : DocumentOutcome::refusal({});
}

DocumentOutcome Tquote::storeDocument(QString *number)
{
    m_saved = QuoteDraft(m_db).save(headerFromFields(), m_lines);
    *number = m_saved.quoteid;
    return m_saved.outcome;
}

void Tquote::showSavedLines()
{
    showLines(m_saved.lines, [](const QuoteLine &line) { return line.cells(); });
}

void Tquote::previewPrint(int, const report::ReportData &data)
{
    QuotePrint(data).preview(this);
}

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
    showLines(draft.lines, [](const QuoteLine &line) { return line.cells(); }, 50);
    m_remark1 = draft.header.remark1;
    m_remark2 = draft.header.remark2;
    m_remark3 = draft.header.remark3;
}

void Tquote::openLinePicker(int col, int row)
{
    if (col == Model) {
        if (docwindow::confirmReplaceLine(this, *this)) {
            Tquotestoragedetail lookup(*this, m_db, this);
            modal::exec(lookup);
        }
        return;
    }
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
