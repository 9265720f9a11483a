#include "Frm_movesell.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "DraftPrint.h"
#include "Frm_loanstoragedetail.h"
#include "Frm_movesell_select.h"
#include "Frm_selectname.h"
#include "Frm_storagemovesell.h"
#include "GridCells.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "PickedRecords.h"
#include "Sql.h"
#include "Tdm.h"
#include "TransferOutGrid.h"
#include "TransferOutPosting.h"
#include "WindowRegistry.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace moveout;
using docwindow::makeEdit;

Tmovesell::Tmovesell(QWidget *parent)
    : Tmovesell(dm->Database1, parent)
{
}

Tmovesell::Tmovesell(Database &db, QWidget *parent)
    : DocumentEditor(stockdoc::moveSell(), db, parent)
{
    buildFrame(gridSetup(), Quantity);
    // Only the lot pick fills model, brand, cost and stock document.
    for (int col : {Model, Company, CostPrice, StockRef})
        StringGrid1->setColumnReadOnly(col, true);
    bsSkinMaskEdit1->setText(sql::dateText(QDate::currentDate()));
    bsSkinEdit3->setText(CurrentUserName);
    bsSkinEdit13->setText(CurrentUserName);
    bsSkinEdit12->setText(QStringLiteral("税票"));
    start();
}

PriceMode Tmovesell::priceMode() const
{
    return RadioButton2->isChecked() ? PriceMode::NetLed : PriceMode::GrossLed;
}

void Tmovesell::addHeaderFields(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    const auto edit = [&](const QString &caption, const char *name, int row, int col) {
        auto *label = new QLabel(caption, header);
        QLineEdit *e = makeEdit(header, QLatin1String(name), label);
        fields->addWidget(label, row, col);
        fields->addWidget(e, row, col + 1);
        return e;
    };
    bsSkinEdit2 = edit(QStringLiteral("调货单位"), "bsSkinEdit2", 0, 2);
    bsSkinEdit3 = edit(QStringLiteral("调货人"), "bsSkinEdit3", 0, 4);
    bsSkinMaskEdit1 = edit(QStringLiteral("调货日期"), "bsSkinMaskEdit1", 1, 0);
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    bsSkinEdit12 = edit(QStringLiteral("发票类型"), "bsSkinEdit12", 1, 2);
    bsSkinEdit13 = edit(QStringLiteral("制单人："), "bsSkinEdit13", 1, 4);
    RadioButton1 = new QRadioButton(QStringLiteral("含税价为准 "), header);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("不含税价为准"), header);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    auto *amountCaption = new QLabel(QStringLiteral("总金额："), header);
    bsSkinStdLabel10 = new QLabel(header);
    bsSkinStdLabel10->setObjectName(QStringLiteral("bsSkinStdLabel10"));
    fields->addWidget(RadioButton1, 2, 0);
    fields->addWidget(RadioButton2, 2, 1);
    fields->addWidget(amountCaption, 2, 2);
    fields->addWidget(bsSkinStdLabel10, 2, 3);
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit12, [this] { bsSkinEdit12DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit13, [this] { bsSkinEdit13DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinEdit3, bsSkinMaskEdit1, bsSkinEdit12, bsSkinEdit13});
}

QList<QWidget *> Tmovesell::editableFields() const
{
    return {bsSkinEdit2, bsSkinEdit3, bsSkinMaskEdit1, bsSkinEdit12};
}

QList<QLineEdit *> Tmovesell::clearedFields() const
{
    return {bsSkinEdit2};
}

bool Tmovesell::headerComplete() const
{
    return !bsSkinEdit2->text().trimmed().isEmpty() && !bsSkinEdit3->text().trimmed().isEmpty();
}

GridLines::RowTest Tmovesell::completeLine() const
{
    return moveout::completeLine();
}

TransferOutHeader Tmovesell::headerFromFields() const
{
    TransferOutHeader h = m_party;
    h.sellid = number();
    h.selltime = bsSkinMaskEdit1->text();
    h.client = bsSkinEdit2->text().trimmed();
    h.taskman = bsSkinEdit3->text().trimmed();
    h.types = bsSkinEdit12->text().trimmed();
    h.qrate = TransferOutDraft::rateText(m_rate);
    h.remark2 = bsSkinEdit13->text().trimmed();
    return h;
}

DocumentOutcome Tmovesell::readDocument(int count)
{
    m_lines.clear();
    if (!docwindow::readLines(this, StringGrid1, count, [&](int row) {
            m_lines << lineFromCells(rowCells(StringGrid1->lines(), row), m_rate, priceMode());
        }))
        return DocumentOutcome::refusal({});
    return {true, {}};
}

DocumentOutcome Tmovesell::storeDocument(QString *number)
{
    m_saved = TransferOutDraft(m_db).save(headerFromFields(), m_lines, QDate::currentDate());
    *number = m_saved.sellid;
    return m_saved.outcome;
}

void Tmovesell::showSavedLines()
{
    showTransferLines(m_saved.lines, 0);
}

void Tmovesell::showTransferLines(const QList<TransferOutLine> &lines, int minimumRows)
{
    showLines(lines, [](const TransferOutLine &line) { return lineToCells(line); }, minimumRows);
    double amount = 0;
    for (const TransferOutLine &l : lines)
        amount += priceMode() == PriceMode::GrossLed ? l.sumtotal : l.total;
    bsSkinStdLabel10->setText(numfmt::formatFixed(amount, 2));
}

DocumentOutcome Tmovesell::removeDraft(const QString &number)
{
    return TransferOutDraft(m_db).remove(number);
}

DocumentOutcome Tmovesell::checkPosting(const QString &number)
{
    return TransferOutPosting(m_db).check(number);
}

DocumentOutcome Tmovesell::postDraft(const QString &number)
{
    return TransferOutPosting(m_db).post(number);
}

report::ReportData Tmovesell::readPrint()
{
    return draftprint::read(m_db, transferoutrows::draftTable(), number());
}

bool Tmovesell::pickDraft()
{
    Tmovesellselect picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    const TransferOutDraftContent &draft = picker.pickedDraft();
    m_party = draft.header;
    bsSkinEdit1->setText(draft.header.sellid);
    bsSkinEdit2->setText(draft.header.client);
    bsSkinMaskEdit1->setText(draft.header.selltime);
    bsSkinEdit3->setText(draft.header.taskman);
    bsSkinEdit12->setText(draft.header.types);
    // The draft keeps the rate it was priced at, so a re-save or the posting
    // never mixes two rates.
    QString rate = draft.header.qrate;
    rate.remove(QLatin1Char('%'));
    if (const std::optional<double> r = numbertext::parse(rate.trimmed()))
        m_rate = *r;
    showTransferLines(draft.lines, 50);
    return true;
}

void Tmovesell::bsSkinEdit2DblClick()
{
    const auto picked = windows::runRecordPicker<PickedCustomer>(QStringLiteral("Tclient_select"), m_db, this);
    if (!picked)
        return;
    bsSkinEdit2->setText(picked->name.trimmed());
    m_party.address = picked->address.trimmed();
    m_party.telephone = picked->telephone.trimmed();
    m_party.noth = picked->taxNo.trimmed();
    m_party.banknumber = picked->bankNumber.trimmed();
    m_party.bankname = picked->bankName.trimmed();
    m_party.addressing = picked->region.trimmed();
    m_party.calling = picked->industry.trimmed();
}

void Tmovesell::bsSkinEdit3DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit3->setText(name->trimmed());
}

void Tmovesell::bsSkinEdit13DblClick()
{
    if (const std::optional<QString> name = Tselectname::pick(this))
        bsSkinEdit13->setText(name->trimmed());
}

void Tmovesell::bsSkinEdit12DblClick()
{
    const auto picked = windows::runRecordPicker<PickedInvoiceType>(QStringLiteral("TFtype"), m_db, this);
    if (!picked)
        return;
    // A rate that is no number keeps the one the lines are priced at.
    try {
        const double rate = numbertext::require(picked->taxRate.trimmed());
        bsSkinEdit12->setText(picked->type.trimmed());
        m_rate = rate;
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
    }
}

void Tmovesell::openLinePicker(int col, int)
{
    if (col != Model)
        return;
    Tmovesellstoragedetail::setLineDialog(
        [](LineTarget &target, const PickedBatch &lot, const BatchTotals &totals, QWidget *parent) {
            Tstoragemovesell dialog(target, lot, totals, parent);
            modal::exec(dialog);
        });
    Tmovesellstoragedetail picker(*this, m_db, this);
    modal::exec(picker);
}
