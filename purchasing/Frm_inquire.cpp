#include "Frm_inquire.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_inquire_mark.h"
#include "Frm_inquire_select.h"
#include "Frm_inquirestoragedetail.h"
#include "Frm_selectname.h"
#include "InquiryPrint.h"
#include "LoginGlobals.h"
#include "ModalRunner.h"
#include "PickedRecords.h"
#include "PurchaseDocumentKinds.h"
#include "PurchaseFilings.h"
#include "PurchaseGridPickers.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using docwindow::makeEdit;
using purchasegrid::Kind;
using Quietly = docwindow::UnsavedChanges::Quiet;

Tinquire::Tinquire(QWidget *parent)
    : Tinquire(dm->Database1, parent)
{
}

Tinquire::Tinquire(Database &db, QWidget *parent)
    : DocumentEditor(purchasedoc::inquiry(), db, parent)
{
    buildFrame(purchasegrid::gridSetup(Kind::Inquiry));
    MaskEdit1->setText(sql::dateText(QDate::currentDate()));
    bsSkinEdit3->setText(CurrentUserName);
    start();
}

void Tinquire::addHeaderFields(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    auto *dateLabel = new QLabel(QStringLiteral("询价日期      "), header);
    MaskEdit1 = makeEdit(header, QStringLiteral("MaskEdit1"), dateLabel);
    MaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    auto *supplierLabel = new QLabel(QStringLiteral("供应商   "), header);
    bsSkinEdit2 = makeEdit(header, QStringLiteral("bsSkinEdit2"), supplierLabel);
    auto *staffLabel = new QLabel(QStringLiteral("询价人    "), header);
    bsSkinEdit3 = makeEdit(header, QStringLiteral("bsSkinEdit3"), staffLabel);
    bsSkinEdit4 = makeEdit(header, QStringLiteral("bsSkinEdit4"));
    bsSkinEdit5 = makeEdit(header, QStringLiteral("bsSkinEdit5"));
    bsSkinEdit6 = makeEdit(header, QStringLiteral("bsSkinEdit6"));
    bsSkinEdit7 = makeEdit(header, QStringLiteral("bsSkinEdit7"));
    for (QLineEdit *hidden : {bsSkinEdit4, bsSkinEdit5, bsSkinEdit6, bsSkinEdit7})
        hidden->hide();
    bsSkinEdit2->setReadOnly(true); // filled by the supplier picker only
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    m_changes.watch({MaskEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5, bsSkinEdit6, bsSkinEdit7});
    fields->addWidget(dateLabel, 0, 2);
    fields->addWidget(MaskEdit1, 0, 3);
    fields->addWidget(supplierLabel, 1, 0);
    fields->addWidget(bsSkinEdit2, 1, 1);
    fields->addWidget(staffLabel, 1, 2);
    fields->addWidget(bsSkinEdit3, 1, 3);
}

void Tinquire::addTotals(QHBoxLayout *totals)
{
    bsSkinStdLabel6 = docwindow::addTotal(totals, QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel6"),
                                          QStringLiteral("000000000.00"), this);
    totals->addStretch();
}

void Tinquire::showTotals()
{
    if (const std::optional<QString> quantity = purchasegrid::totalsOf(StringGrid1->lines(), Kind::Inquiry).quantity)
        bsSkinStdLabel6->setText(*quantity);
}

QList<QWidget *> Tinquire::editableFields() const
{
    return {bsSkinEdit2, bsSkinEdit3};
}

QList<QWidget *> Tinquire::shownFields() const
{
    return {MaskEdit1};
}

QList<QLineEdit *> Tinquire::clearedFields() const
{
    return {bsSkinEdit2, bsSkinEdit4, bsSkinEdit5, bsSkinEdit6, bsSkinEdit7};
}

void Tinquire::documentCleared(Cleared why)
{
    bsSkinStdLabel6->setText(QStringLiteral("0.00"));
    if (why != Cleared::Removed)
        m_remarks = {QString(), QString(), QString()};
    if (why == Cleared::New)
        m_loadedFromDraft = false;
}

bool Tinquire::headerComplete() const
{
    return !bsSkinEdit2->text().trimmed().isEmpty() && !bsSkinEdit3->text().trimmed().isEmpty();
}

GridLines::RowTest Tinquire::completeLine() const
{
    return purchasegrid::completeLine(Kind::Inquiry);
}

InquiryHeader Tinquire::headerFromFields() const
{
    InquiryHeader h;
    h.inquireid = bsSkinEdit1->text();
    h.inquiretime = MaskEdit1->text();
    h.supplier = bsSkinEdit2->text();
    h.inquireman = bsSkinEdit3->text();
    h.taskman = bsSkinEdit4->text();
    h.telephone = bsSkinEdit5->text();
    h.fax = bsSkinEdit6->text();
    h.address = bsSkinEdit7->text();
    h.remarks = m_remarks;
    return h;
}

DocumentOutcome Tinquire::readDocument(int count)
{
    // Whoever saves a loaded inquiry is its inquirer.
    if (m_loadedFromDraft)
        bsSkinEdit3->setText(CurrentUserName);
    m_lines.clear();
    const bool read = docwindow::readLines(this, StringGrid1, count, [&](int row) {
        m_lines << InquiryLine::fromCells(purchasegrid::rowCells(StringGrid1->lines(), Kind::Inquiry, row));
    });
    if (!read)
        return DocumentOutcome::refusal({});
    return InquiryDraft::refusal(headerFromFields(), m_lines);
}

DocumentOutcome Tinquire::storeDocument(QString *number)
{
    m_saved = InquiryDraft(m_db).save(headerFromFields(), m_lines);
    *number = m_saved.inquireid;
    return m_saved.outcome;
}

void Tinquire::showSavedLines()
{
    showLines(m_saved.lines, [](const InquiryLine &line) { return line.toCells(); });
}

DocumentOutcome Tinquire::removeDraft(const QString &number)
{
    return InquiryDraft(m_db).remove(number);
}

DocumentOutcome Tinquire::postDraft(const QString &number)
{
    return inquiryFiling(m_db).file(number);
}

report::ReportData Tinquire::readPrint()
{
    return InquiryPrint::read(m_db, bsSkinEdit1->text());
}

void Tinquire::previewPrint(int, const report::ReportData &data)
{
    InquiryPrint(data).preview(this);
}

bool Tinquire::changeRemarks()
{
    const std::optional<QStringList> remarks = Tinquire_mark::edit(m_remarks, this);
    if (!remarks || *remarks == m_remarks)
        return false;
    m_remarks = *remarks;
    return true;
}

bool Tinquire::pickDraft()
{
    Tinquire_select picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    const InquiryContent &draft = picker.pickedDraft();
    bsSkinEdit1->setText(picker.GetPickedInquiryNo().trimmed());
    MaskEdit1->setText(picker.GetPickedInquiryDate().trimmed());
    bsSkinEdit2->setText(picker.GetPickedInquirySupplier().trimmed());
    bsSkinEdit3->setText(picker.GetPickedInquiryStaff().trimmed());
    bsSkinEdit4->setText(picker.GetPickedInquiryContact().trimmed());
    bsSkinEdit5->setText(picker.GetPickedInquiryTelephone().trimmed());
    bsSkinEdit6->setText(picker.GetPickedInquiryFax().trimmed());
    bsSkinEdit7->setText(picker.GetPickedInquiryAddress().trimmed());
    showLines(draft.lines, [](const InquiryLine &line) { return line.toCells(); }, 100);
    m_remarks = draft.header.remarks;
    m_loadedFromDraft = true;
    return true;
}

void Tinquire::bsSkinEdit2DblClick()
{
    const auto picked = windows::runRecordPicker<PickedSupplier>(QStringLiteral("Tsupplier3"), m_db, this);
    if (!picked || picked->name.trimmed().isEmpty())
        return;
    bsSkinEdit4->setText(picked->contact.trimmed());
    bsSkinEdit5->setText(picked->telephone.trimmed());
    bsSkinEdit6->setText(picked->fax.trimmed());
    bsSkinEdit7->setText(picked->address.trimmed());
    bsSkinEdit2->setText(picked->name.trimmed());
}

void Tinquire::bsSkinEdit3DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this); name && !name->trimmed().isEmpty())
        bsSkinEdit3->setText(name->trimmed());
}

void Tinquire::openLinePicker(int col, int row)
{
    const purchasegrid::Picker picker = purchasegrid::pickerAt(Kind::Inquiry, col);
    if (picker != purchasegrid::Picker::Lookup) {
        if (const std::optional<QString> picked = purchasegrid::pickValue(picker, m_db, this))
            StringGrid1->setCell(col, row, *picked);
        return;
    }
    if (!docwindow::confirmReplaceLine(this, *this))
        return;
    Tinquirestoragedetail lookup(*this, m_db, this);
    modal::exec(lookup);
}
