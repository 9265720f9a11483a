#include "Frm_sell.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_selectname.h"
#include "Frm_sell_mark.h"
#include "Frm_sell_select2.h"
#include "Frm_storagedetail2.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberText.h"
#include "PickedRecords.h"
#include "SalesDocumentKinds.h"
#include "SellGrid.h"
#include "SellPosting.h"
#include "SellPrint.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace sell;
using docwindow::makeEdit;

Tsell::Tsell(QWidget *parent)
    : Tsell(dm->Database1, parent)
{
}

Tsell::Tsell(Database &db, QWidget *parent)
    : DocumentEditor(salesdoc::sell(), db, parent)
{
    buildFrame(gridSetup());
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row, m_saleTaxRate, priceMode()); });
    });
    connect(RadioButton1, &QRadioButton::toggled, this, &Tsell::applyPriceMode);
    bsSkinMaskEdit1->setText(sql::dateText(QDate::currentDate()));
    bsSkinEdit3->setText(CurrentUserName);
    bsSkinEdit13->setText(CurrentUserName);
    start();
    applyPriceMode();
}

void Tsell::addHeaderFields(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    auto *customerLabel = new QLabel(QStringLiteral("客户名称"), header);
    bsSkinEdit2 = makeEdit(header, QStringLiteral("bsSkinEdit2"), customerLabel);
    auto *dateLabel = new QLabel(QStringLiteral("销售日期"), header);
    bsSkinMaskEdit1 = makeEdit(header, QStringLiteral("bsSkinMaskEdit1"), dateLabel);
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    auto *typeLabel = new QLabel(QStringLiteral("发票类型"), header);
    bsSkinEdit12 = makeEdit(header, QStringLiteral("bsSkinEdit12"), typeLabel);
    auto *staffLabel = new QLabel(QStringLiteral("业务员"), header);
    bsSkinEdit3 = makeEdit(header, QStringLiteral("bsSkinEdit3"), staffLabel);
    auto *preparerLabel = new QLabel(QStringLiteral("制单人："), header);
    bsSkinEdit13 = makeEdit(header, QStringLiteral("bsSkinEdit13"), preparerLabel);
    bsSkinEdit4 = makeEdit(header, QStringLiteral("bsSkinEdit4"));
    bsSkinEdit6 = makeEdit(header, QStringLiteral("bsSkinEdit6"));
    bsSkinEdit7 = makeEdit(header, QStringLiteral("bsSkinEdit7"));
    bsSkinEdit8 = makeEdit(header, QStringLiteral("bsSkinEdit8"));
    bsSkinEdit9 = makeEdit(header, QStringLiteral("bsSkinEdit9"));
    bsSkinEdit10 = makeEdit(header, QStringLiteral("bsSkinEdit10"));
    bsSkinEdit11 = makeEdit(header, QStringLiteral("bsSkinEdit11"));
    for (QLineEdit *hidden :
         {bsSkinEdit4, bsSkinEdit6, bsSkinEdit7, bsSkinEdit8, bsSkinEdit9, bsSkinEdit10, bsSkinEdit11})
        hidden->hide();
    // Filled by their pickers only.
    for (QLineEdit *picked : {bsSkinEdit2, bsSkinEdit12, bsSkinEdit3, bsSkinEdit13})
        picked->setReadOnly(true);
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit12, [this] { bsSkinEdit12DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit13, [this] { bsSkinEdit13DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinMaskEdit1, bsSkinEdit12, bsSkinEdit3, bsSkinEdit13, bsSkinEdit4, bsSkinEdit6,
                     bsSkinEdit7, bsSkinEdit8, bsSkinEdit9, bsSkinEdit10, bsSkinEdit11});

    fields->addWidget(customerLabel, 0, 2);
    fields->addWidget(bsSkinEdit2, 0, 3, 1, 3);
    fields->addWidget(dateLabel, 0, 6);
    fields->addWidget(bsSkinMaskEdit1, 0, 7);
    fields->addWidget(typeLabel, 1, 0);
    fields->addWidget(bsSkinEdit12, 1, 1);
    fields->addWidget(staffLabel, 1, 2);
    fields->addWidget(bsSkinEdit3, 1, 3);
    fields->addWidget(preparerLabel, 1, 4);
    fields->addWidget(bsSkinEdit13, 1, 5);
}

void Tsell::addTotals(QHBoxLayout *totals)
{
    const auto addTotal = [&](const QString &caption, const QString &name) {
        return docwindow::addTotal(totals, caption, name, QStringLiteral("000000000.0000000"), this);
    };
    bsSkinStdLabel9 = addTotal(QStringLiteral("总数量："), QStringLiteral("bsSkinStdLabel9"));
    bsSkinStdLabel10 = addTotal(QStringLiteral("总金额："), QStringLiteral("bsSkinStdLabel10"));
    RadioButton1 = new QRadioButton(QStringLiteral("含税价为准 "), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("不含税价为准"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    totals->addStretch();
    totals->addWidget(RadioButton1);
    totals->addWidget(RadioButton2);
}

void Tsell::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines(), priceMode());
    bsSkinStdLabel9->setText(totals.quantity);
    bsSkinStdLabel10->setText(totals.amount);
}

PriceMode Tsell::priceMode() const
{
    return RadioButton2->isChecked() ? PriceMode::NetLed : PriceMode::GrossLed;
}

void Tsell::applyPriceMode()
{
    for (int col : {CostPrice, NetAmount, GrossAmount, Profit, Tax})
        StringGrid1->setColumnReadOnly(col, true);
    const bool grossLed = priceMode() == PriceMode::GrossLed;
    StringGrid1->setColumnReadOnly(NetPrice, grossLed);
    StringGrid1->setColumnReadOnly(GrossPrice, !grossLed);
    showTotals();
}

QList<QWidget *> Tsell::editableFields() const
{
    return {bsSkinEdit2, bsSkinEdit3, bsSkinEdit13, bsSkinEdit12};
}

QList<QWidget *> Tsell::shownFields() const
{
    // The date stays open once a bill is shown; 执行 saves a changed one first.
    return {bsSkinMaskEdit1};
}

QList<QLineEdit *> Tsell::clearedFields() const
{
    return {bsSkinEdit2, bsSkinEdit4, bsSkinEdit6, bsSkinEdit7, bsSkinEdit8, bsSkinEdit9, bsSkinEdit10, bsSkinEdit11};
}

void Tsell::documentStarted()
{
    docwindow::UnsavedChanges::Quiet quiet(m_changes);
    bsSkinEdit12->setText(QStringLiteral("税票"));
}

void Tsell::documentCleared(Cleared why)
{
    if (why == Cleared::Removed || why == Cleared::Abandoned)
        bsSkinEdit12->clear();
    if (why == Cleared::New || why == Cleared::Abandoned)
        m_saleRemark.clear();
    if (why == Cleared::New)
        m_saleTaxRate = 17;
}

bool Tsell::headerComplete() const
{
    return !bsSkinEdit2->text().trimmed().isEmpty() && !bsSkinEdit3->text().trimmed().isEmpty();
}

GridLines::RowTest Tsell::completeLine() const
{
    return sell::completeLine();
}

SellHeader Tsell::headerFromFields() const
{
    SellHeader h;
    h.sellid = bsSkinEdit1->text();
    h.selltime = bsSkinMaskEdit1->text();
    h.client = bsSkinEdit2->text();
    h.taskman = bsSkinEdit3->text();
    h.preparer = bsSkinEdit13->text();
    h.address = bsSkinEdit4->text();
    h.telephone = bsSkinEdit6->text();
    h.noth = bsSkinEdit7->text();
    h.banknumber = bsSkinEdit8->text();
    h.bankname = bsSkinEdit9->text();
    h.addressing = bsSkinEdit10->text();
    h.calling = bsSkinEdit11->text();
    h.types = bsSkinEdit12->text();
    h.remark = m_saleRemark;
    h.taxRate = m_saleTaxRate;
    return h;
}

DocumentOutcome Tsell::readDocument(int count)
{
    m_lines.clear();
    if (!docwindow::readLines(this, StringGrid1, count,
                              [&](int row) { m_lines << SellLine::fromCells(rowCells(StringGrid1->lines(), row)); }))
        return DocumentOutcome::refusal({});
    return SellDraft::refusal(headerFromFields(), m_lines);
}

DocumentOutcome Tsell::storeDocument(QString *number)
{
    m_saved = SellDraft(m_db).save(headerFromFields(), m_lines);
    *number = m_saved.sellid;
    return m_saved.outcome;
}

void Tsell::showSavedLines()
{
    showSellLines(m_saved.lines, 0);
}

void Tsell::showSellLines(const QList<SellLine> &lines, int minimumRows)
{
    showLines(lines, [](const SellLine &line) { return shownCells(line); }, minimumRows);
}

DocumentOutcome Tsell::removeDraft(const QString &number)
{
    return SellDraft(m_db).remove(number);
}

DocumentOutcome Tsell::checkPosting(const QString &number)
{
    return SellPosting(m_db).check(number);
}

DocumentOutcome Tsell::postDraft(const QString &number)
{
    return SellPosting(m_db).post(number);
}

report::ReportData Tsell::readPrint()
{
    return SellPrint::read(m_db, bsSkinEdit1->text());
}

void Tsell::previewPrint(int item, const report::ReportData &data)
{
    SellPrint(SellPrint::Layout(item), data).preview(this);
}

bool Tsell::changeRemarks()
{
    const std::optional<QString> remark = Tsell_mark::edit(m_saleRemark, this);
    if (!remark || *remark == m_saleRemark)
        return false;
    m_saleRemark = *remark;
    return true;
}

bool Tsell::pickDraft()
{
    Tsell_select2 picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    const SellDraftContent &draft = picker.pickedDraft();
    bsSkinEdit1->setText(picker.GetPickedSaleNo().trimmed());
    bsSkinEdit2->setText(picker.GetPickedSaleCustomer().trimmed());
    bsSkinMaskEdit1->setText(picker.GetPickedSaleDate().trimmed());
    bsSkinEdit3->setText(picker.GetPickedSaleStaff().trimmed());
    bsSkinEdit4->setText(picker.GetPickedSaleAddress().trimmed());
    bsSkinEdit6->setText(picker.GetPickedSaleTelephone().trimmed());
    bsSkinEdit7->setText(picker.GetPickedSaleTaxNo().trimmed());
    bsSkinEdit8->setText(picker.GetPickedSaleBankNumber().trimmed());
    bsSkinEdit9->setText(picker.GetPickedSaleBankName().trimmed());
    bsSkinEdit10->setText(picker.GetPickedSaleRegion().trimmed());
    bsSkinEdit11->setText(picker.GetPickedSaleIndustry().trimmed());
    bsSkinEdit12->setText(draft.header.types.trimmed());
    showSellLines(draft.lines, 50);
    m_saleRemark = draft.header.remark;
    // The bill is shown, saved again and posted at the rate it was saved with.
    if (draft.rateRestored)
        m_saleTaxRate = draft.header.taxRate;
    return true;
}

void Tsell::bsSkinEdit2DblClick()
{
    const auto picked = windows::runRecordPicker<PickedCustomer>(QStringLiteral("Tclient_select"), m_db, this);
    if (!picked)
        return;
    bsSkinEdit4->setText(picked->address.trimmed());
    bsSkinEdit6->setText(picked->telephone.trimmed());
    bsSkinEdit7->setText(picked->taxNo.trimmed());
    bsSkinEdit8->setText(picked->bankNumber.trimmed());
    bsSkinEdit9->setText(picked->bankName.trimmed());
    bsSkinEdit10->setText(picked->region.trimmed());
    bsSkinEdit11->setText(picked->industry.trimmed());
    bsSkinEdit2->setText(picked->name.trimmed());
}

void Tsell::bsSkinEdit3DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit3->setText(name->trimmed());
}

void Tsell::bsSkinEdit13DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit13->setText(name->trimmed());
}

void Tsell::bsSkinEdit12DblClick()
{
    const auto picked = windows::runRecordPicker<PickedInvoiceType>(QStringLiteral("TFtype"), m_db, this);
    if (!picked)
        return;
    const std::optional<double> rate = numbertext::parse(picked->taxRate);
    if (!rate) {
        msgbox::error(this, NotANumber(picked->taxRate).message());
        return;
    }
    bsSkinEdit12->setText(picked->type.trimmed());
    m_saleTaxRate = *rate;
}

void Tsell::openLinePicker(int col, int row)
{
    if (col == Model) {
        if (docwindow::confirmReplaceLine(this, *this)) {
            Tstoragedetail2 lookup(*this, m_db, this);
            modal::exec(lookup);
        }
        return;
    }
    std::optional<QString> picked;
    switch (col) {
    case Depot: picked = windows::runPicker(QStringLiteral("Tdepot"), m_db, this); break;
    case Unit: picked = windows::runPicker(QStringLiteral("TFunit"), m_db, this); break;
    case Class: picked = windows::runPicker(QStringLiteral("TFclass"), m_db, this); break;
    default: break;
    }
    if (picked)
        StringGrid1->setCell(col, row, picked->trimmed());
}
