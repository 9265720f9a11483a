#include "Frm_contract.h"

#include "ContractFiling.h"
#include "ContractGrid.h"
#include "ContractPrint.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_constoragedetail.h"
#include "Frm_contract_mark.h"
#include "Frm_contract_select.h"
#include "ModalRunner.h"
#include "PickedRecords.h"
#include "QuoteGrid.h"
#include "SalesDocumentKinds.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace contract;
using docwindow::makeEdit;

namespace {

QDate today()
{
    return QDate::currentDate();
}

} // namespace

Tcontract::Tcontract(QWidget *parent)
    : Tcontract(dm->Database1, parent)
{
}

Tcontract::Tcontract(Database &db, QWidget *parent)
    : DocumentEditor(salesdoc::contract(), db, parent)
    , m_terms(ContractTerms::signedOn(today()))
{
    // No border icons: 退出 closes it.
    setWindowFlags(windowFlags()
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint
                       | Qt::WindowStaysOnTopHint));
    buildFrame(gridSetup());
    StringGrid1->setColumnReadOnly(Amount, true); // quantity x price
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { quote::applyTyping(lines, row, Price, Quantity, Amount); });
    });
    bsSkinMaskEdit1->setText(sql::dateText(today()));
    start();
}

void Tcontract::addHeaderFields(QGridLayout *fields)
{
    QWidget *box = fields->parentWidget();
    const auto edit = [&](const QString &caption, const char *name, int row, int col) {
        auto *label = new QLabel(caption, box);
        QLineEdit *e = makeEdit(box, QLatin1String(name), label);
        fields->addWidget(label, row, col);
        fields->addWidget(e, row, col + 1);
        return e;
    };
    bsSkinEdit2 = edit(QStringLiteral("客  户       "), "bsSkinEdit2", 0, 2);
    bsSkinMaskEdit1 = edit(QStringLiteral("合同日期  "), "bsSkinMaskEdit1", 0, 4);
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    bsSkinEdit3 = edit(QStringLiteral("发  票     "), "bsSkinEdit3", 1, 0);
    bsSkinEdit4 = edit(QStringLiteral("币   种     "), "bsSkinEdit4", 1, 2);
    QList<QLineEdit *> hidden;
    for (int i = 8; i <= 14; ++i) {
        hidden << makeEdit(box, QStringLiteral("bsSkinEdit%1").arg(i));
        hidden.last()->hide();
    }
    bsSkinEdit8 = hidden[0];
    bsSkinEdit9 = hidden[1];
    bsSkinEdit10 = hidden[2];
    bsSkinEdit11 = hidden[3];
    bsSkinEdit12 = hidden[4];
    bsSkinEdit13 = hidden[5];
    bsSkinEdit14 = hidden[6];
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit4, [this] { bsSkinEdit4DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinMaskEdit1, bsSkinEdit8, bsSkinEdit9, bsSkinEdit10,
                     bsSkinEdit11, bsSkinEdit12, bsSkinEdit13, bsSkinEdit14});
}

void Tcontract::addTotals(QHBoxLayout *totals)
{
    bsSkinStdLabel11 = docwindow::addTotal(totals, QStringLiteral("总数量 ："), QStringLiteral("bsSkinStdLabel11"),
                                           QStringLiteral("000000000.00"), this);
    bsSkinStdLabel12 = docwindow::addTotal(totals, QStringLiteral("总额："), QStringLiteral("bsSkinStdLabel12"),
                                           QStringLiteral("000000000.00"), this);
    totals->addStretch();
}

void Tcontract::showTotals()
{
    const quote::Totals totals = quote::totalsOf(StringGrid1->lines(), Quantity, Amount);
    bsSkinStdLabel11->setText(totals.quantity);
    bsSkinStdLabel12->setText(totals.amount);
}

QList<QWidget *> Tcontract::editableFields() const
{
    return {bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinMaskEdit1};
}

QList<QLineEdit *> Tcontract::clearedFields() const
{
    return {bsSkinEdit2, bsSkinEdit3, bsSkinEdit4};
}

void Tcontract::documentCleared(Cleared why)
{
    switch (why) {
    case Cleared::New:
        for (QLineEdit *party : {bsSkinEdit8, bsSkinEdit9, bsSkinEdit10, bsSkinEdit11, bsSkinEdit12, bsSkinEdit13,
                                 bsSkinEdit14})
            party->clear();
        m_terms = ContractTerms::signedOn(today());
        break;
    case Cleared::Abandoned: m_terms = ContractTerms::signedOn(today()); break;
    case Cleared::Posted: m_terms.Contime = sql::dateText(today()); break;
    case Cleared::Removed: break;
    }
}

bool Tcontract::headerComplete() const
{
    const ContractHeader header = headerFromFields();
    return !header.client.trimmed().isEmpty() && !header.type.trimmed().isEmpty() && !header.coin.trimmed().isEmpty();
}

GridLines::RowTest Tcontract::completeLine() const
{
    return contract::completeLine();
}

ContractHeader Tcontract::headerFromFields() const
{
    ContractHeader h;
    h.contractid = bsSkinEdit1->text();
    h.client = bsSkinEdit2->text();
    h.type = bsSkinEdit3->text();
    h.coin = bsSkinEdit4->text();
    h.ontime = bsSkinMaskEdit1->text();
    h.address = bsSkinEdit8->text();
    h.postcode = bsSkinEdit9->text();
    h.bankname = bsSkinEdit10->text();
    h.banknumber = bsSkinEdit11->text();
    h.fax = bsSkinEdit12->text();
    h.noth = bsSkinEdit13->text();
    h.telephone = bsSkinEdit14->text();
    h.terms = m_terms;
    return h;
}

DocumentOutcome Tcontract::readDocument(int count)
{
    m_lines.clear();
    const bool read = docwindow::readLines(this, StringGrid1, count, [&](int row) {
        m_lines << ContractLine::fromCells(quote::rowCells(StringGrid1->lines(), row));
    });
    return read ? ContractDraft::refusal(headerFromFields(), m_lines) : DocumentOutcome::refusal({});
}

DocumentOutcome Tcontract::storeDocument(QString *number)
{
    m_saved = ContractDraft(m_db).save(headerFromFields(), m_lines);
    *number = m_saved.contractid;
    return m_saved.outcome;
}

void Tcontract::showSavedLines()
{
    showLines(m_saved.lines, [](const ContractLine &line) { return line.cells(); });
}

DocumentOutcome Tcontract::removeDraft(const QString &number)
{
    return ContractDraft(m_db).remove(number);
}

DocumentOutcome Tcontract::postDraft(const QString &number)
{
    return ContractFiling(m_db).file(number);
}

report::ReportData Tcontract::readPrint()
{
    return ContractPrint::read(m_db, bsSkinEdit1->text());
}

void Tcontract::previewPrint(int, const report::ReportData &data)
{
    ContractPrint(data).preview(this);
}

bool Tcontract::changeRemarks()
{
    const std::optional<ContractTerms> terms = Tcontract_mark::edit(m_terms, this);
    if (!terms)
        return false;
    m_terms = *terms;
    return true;
}

bool Tcontract::pickDraft()
{
    Tcontract_select picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    const ContractDraftContent &draft = picker.pickedDraft();
    const ContractHeader &h = draft.header;
    bsSkinEdit1->setText(h.contractid);
    bsSkinEdit2->setText(h.client);
    bsSkinMaskEdit1->setText(h.ontime);
    bsSkinEdit3->setText(h.type);
    bsSkinEdit4->setText(h.coin);
    bsSkinEdit8->setText(h.address.trimmed());
    bsSkinEdit9->setText(h.postcode.trimmed());
    bsSkinEdit10->setText(h.bankname.trimmed());
    bsSkinEdit11->setText(h.banknumber.trimmed());
    bsSkinEdit12->setText(h.fax.trimmed());
    bsSkinEdit13->setText(h.noth.trimmed());
    bsSkinEdit14->setText(h.telephone.trimmed());
    showLines(draft.lines, [](const ContractLine &line) { return line.cells(); }, 50);
    m_terms = h.terms;
    return true;
}

void Tcontract::bsSkinEdit2DblClick()
{
    if (state() != State::Editing)
        return;
    const auto picked = windows::runRecordPicker<PickedCustomer>(QStringLiteral("Tclient_select"), m_db, this);
    if (!picked)
        return;
    bsSkinEdit2->setText(picked->name.trimmed());
    bsSkinEdit8->setText(picked->address.trimmed());
    bsSkinEdit9->setText(picked->postcode.trimmed());
    bsSkinEdit10->setText(picked->bankName.trimmed());
    bsSkinEdit11->setText(picked->bankNumber.trimmed());
    bsSkinEdit12->setText(picked->fax.trimmed());
    bsSkinEdit13->setText(picked->taxNo.trimmed());
    bsSkinEdit14->setText(picked->telephone.trimmed());
}

void Tcontract::bsSkinEdit3DblClick()
{
    if (state() != State::Editing)
        return;
    if (const auto picked = windows::runRecordPicker<PickedInvoiceType>(QStringLiteral("TFtype"), m_db, this))
        bsSkinEdit3->setText(picked->type.trimmed());
}

void Tcontract::bsSkinEdit4DblClick()
{
    if (state() != State::Editing)
        return;
    if (const auto picked = windows::runRecordPicker<PickedCurrency>(QStringLiteral("Tcoin"), m_db, this))
        bsSkinEdit4->setText(picked->coin.trimmed());
}

void Tcontract::openLinePicker(int col, int row)
{
    if (col == Model) {
        if (docwindow::confirmReplaceLine(this, *this)) {
            Tconstoragedetail lookup(*this, m_db, this);
            modal::exec(lookup);
        }
        return;
    }
    std::optional<QString> picked;
    switch (col) {
    case Company: picked = windows::runPicker(QStringLiteral("Tcompany"), m_db, this); break;
    case Unit: picked = windows::runPicker(QStringLiteral("TFunit"), m_db, this); break;
    default: break;
    }
    // A picker left without a pick leaves the cell as it was.
    if (picked)
        StringGrid1->setCell(col, row, picked->trimmed());
}
