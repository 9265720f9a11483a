#include "Frm_quote.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_quote_mark.h"
#include "Frm_quote_select2.h"
#include "Frm_quotestoragedetail.h"
#include "Frm_selectname.h"
#include "LoginGlobals.h"
#include "ModalRunner.h"
#include "PickedRecords.h"
#include "QuoteFiling.h"
#include "QuoteGrid.h"
#include "QuotePrint.h"
#include "SalesDocumentKinds.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace quote;
using docwindow::makeEdit;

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
    bsSkinMaskEdit1->setText(sql::dateText(QDate::currentDate()));
    bsSkinEdit3->setText(CurrentUserName);
    start();
}

void Tquote::addHeaderFields(QGridLayout *fields)
{
    QWidget *box = fields->parentWidget();
    const auto edit = [&](const QString &caption, const char *name, int row, int col) {
        auto *label = new QLabel(caption, box);
        QLineEdit *e = makeEdit(box, QLatin1String(name), label);
        fields->addWidget(label, row, col);
        fields->addWidget(e, row, col + 1);
        return e;
    };
    bsSkinMaskEdit1 = edit(QStringLiteral("报价日期  "), "bsSkinMaskEdit1", 0, 2);
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    bsSkinEdit2 = edit(QStringLiteral("报价客户    "), "bsSkinEdit2", 0, 4);
    bsSkinEdit3 = edit(QStringLiteral("报价人    "), "bsSkinEdit3", 1, 0);
    bsSkinEdit9 = edit(QStringLiteral("收件人    "), "bsSkinEdit9", 1, 2);
    bsSkinEdit4 = makeEdit(box, QStringLiteral("bsSkinEdit4"));
    bsSkinEdit5 = makeEdit(box, QStringLiteral("bsSkinEdit5"));
    bsSkinEdit6 = makeEdit(box, QStringLiteral("bsSkinEdit6"));
    for (QLineEdit *hidden : {bsSkinEdit4, bsSkinEdit5, bsSkinEdit6})
        hidden->hide();
    // Filled by their pickers only.
    for (QLineEdit *picked : {bsSkinEdit2, bsSkinEdit3})
        picked->setReadOnly(true);
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    m_changes.watch({bsSkinMaskEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit9, bsSkinEdit4, bsSkinEdit5, bsSkinEdit6});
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

QList<QWidget *> Tquote::editableFields() const
{
    return {bsSkinMaskEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit9};
}

QList<QLineEdit *> Tquote::clearedFields() const
{
    return {bsSkinEdit2, bsSkinEdit9};
}

void Tquote::documentCleared(Cleared why)
{
    if (why != Cleared::Abandoned)
        return;
    m_remark1.clear();
    m_remark2.clear();
    m_remark3.clear();
}

bool Tquote::headerComplete() const
{
    return !bsSkinEdit2->text().trimmed().isEmpty() && !bsSkinEdit3->text().trimmed().isEmpty();
}

GridLines::RowTest Tquote::completeLine() const
{
    return quote::completeLine();
}

QuoteHeader Tquote::headerFromFields() const
{
    QuoteHeader h;
    h.quoteid = bsSkinEdit1->text();
    h.quotetime = bsSkinMaskEdit1->text();
    h.client = bsSkinEdit2->text();
    h.quoteman = bsSkinEdit3->text();
    h.taskman = bsSkinEdit9->text();
    h.address = bsSkinEdit4->text();
    h.telephone = bsSkinEdit5->text();
    h.fax = bsSkinEdit6->text();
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

DocumentOutcome Tquote::removeDraft(const QString &number)
{
    return QuoteDraft(m_db).remove(number);
}

DocumentOutcome Tquote::postDraft(const QString &number)
{
    return QuoteFiling(m_db).file(number);
}

report::ReportData Tquote::readPrint()
{
    return QuotePrint::read(m_db, bsSkinEdit1->text());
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

bool Tquote::pickDraft()
{
    Tquote_select2 picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    const QuoteDraftContent &draft = picker.pickedDraft();
    bsSkinEdit1->setText(picker.GetPickedQuoteNo().trimmed());
    bsSkinEdit2->setText(picker.GetPickedQuoteCustomer().trimmed());
    bsSkinEdit3->setText(picker.GetPickedQuoteStaff().trimmed());
    bsSkinEdit4->setText(picker.GetPickedQuoteAddress().trimmed());
    bsSkinEdit5->setText(picker.GetPickedQuoteTelephone().trimmed());
    bsSkinEdit6->setText(picker.GetPickedQuoteFax().trimmed());
    bsSkinEdit9->setText(picker.GetPickedQuoteContact().trimmed());
    bsSkinMaskEdit1->setText(picker.GetPickedQuoteDate().trimmed());
    showLines(draft.lines, [](const QuoteLine &line) { return line.cells(); }, 50);
    m_remark1 = draft.header.remark1;
    m_remark2 = draft.header.remark2;
    m_remark3 = draft.header.remark3;
    return true;
}

void Tquote::bsSkinEdit2DblClick()
{
    if (state() != State::Editing)
        return;
    const auto picked = windows::runRecordPicker<PickedCustomer>(QStringLiteral("Tclient_select"), m_db, this);
    if (!picked || picked->name.trimmed().isEmpty())
        return;
    bsSkinEdit2->setText(picked->name.trimmed());
    bsSkinEdit4->setText(picked->address.trimmed());
    bsSkinEdit5->setText(picked->telephone.trimmed());
    bsSkinEdit6->setText(picked->fax.trimmed());
    bsSkinEdit9->setText(picked->contact.trimmed());
}

void Tquote::bsSkinEdit3DblClick()
{
    if (state() != State::Editing)
        return;
    if (const std::optional<QString> name = Tselectname::pick(this); name && !name->trimmed().isEmpty())
        bsSkinEdit3->setText(name->trimmed());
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
