/*
 * Adds to the shared document editor what a transfer-out needs: a price mode, a tax rate, the
 * receiving party's details and an amount label. m_rate and m_party are set from a header pick or
 * a loaded draft, and fillHeader puts both into the header to be saved. Lines arrive through a lot
 * picker, which gets this window as its target.
 */
#include "Frm_movesell.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_loanstoragedetail.h"
#include "Frm_storagemovesell.h"
#include "GridCells.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "PickedRecords.h"
#include "Tdm.h"
#include "TransferOutGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

using namespace moveout;

Tmovesell::Tmovesell(QWidget *parent)
    : Tmovesell(dm->Database1, parent)
{
}

Tmovesell::Tmovesell(Database &db, QWidget *parent)
    : DocumentEditor(stockdoc::moveSell(), db, parent)
{
    // The frame is built here and not in the base constructor, because virtual calls made from
    // there would not reach this class's overrides.
    buildFrame(gridSetup(), Quantity);
    // Only the lot pick fills model, brand, cost and stock document.
    for (int col : {Model, Company, CostPrice, StockRef})
        StringGrid1->setColumnReadOnly(col, true);
    start();
}

// The two radio buttons share a parent, so Qt keeps them exclusive and testing one is enough.
// Until the user switches, the gross price leads.
PriceMode Tmovesell::priceMode() const
{
    return RadioButton2->isChecked() ? PriceMode::NetLed : PriceMode::GrossLed;
}

void Tmovesell::addHeaderExtras(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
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
}

void Tmovesell::fillHeader(TypedRef header) const
{
    // The party's details kept from its pick or the draft, under the fields.
    TransferOutHeader &h = header.as<TransferOutHeader>();
    // The whole header is assigned first and the rate after it; the other way round, m_party would
    // overwrite the current rate with the one it was loaded with.
    h = m_party;
    h.qrate = TransferOutDraft::rateText(m_rate);
}

void Tmovesell::draftSaved(TypedRef saved)
{
    showAmount(saved.as<TransferOutSaveResult>().lines);
}

// The price mode decides which line amount is summed. A single line with total 100 and sumtotal
// 117 shows 117.00 when gross leads and 100.00 when net leads.
void Tmovesell::showAmount(const QList<TransferOutLine> &lines)
{
    double amount = 0;
    for (const TransferOutLine &l : lines)
        amount += priceMode() == PriceMode::GrossLed ? l.sumtotal : l.total;
    bsSkinStdLabel10->setText(numfmt::formatFixed(amount, 2));
}

void Tmovesell::showPickedDraft(const PickedDraft &picked)
{
    const TransferOutDraftContent &draft = picked.content<TransferOutDraftContent>();
    m_party = draft.header;
    // The draft keeps the rate it was priced at, so a re-save or the posting
    // never mixes two rates.
    QString rate = draft.header.qrate;
    // The stored rate may carry a percent sign: "17%" becomes "17" and parses to 17. Text that
    // does not parse leaves m_rate unchanged.
    rate.remove(QLatin1Char('%'));
    if (const std::optional<double> r = numbertext::parse(rate.trimmed()))
        m_rate = *r;
    showAmount(draft.lines);
}

bool Tmovesell::takeHeaderPick(const QString &field, const HeaderPick &pick)
{
    // The record must hold the type that belongs to the field, since any_cast throws on another
    // one.
    if (field == QLatin1String("bsSkinEdit2")) {
        const auto &party = std::any_cast<const PickedCustomer &>(pick.record);
        m_party.address = party.address.trimmed();
        m_party.telephone = party.telephone.trimmed();
        m_party.noth = party.taxNo.trimmed();
        m_party.banknumber = party.bankNumber.trimmed();
        m_party.bankname = party.bankName.trimmed();
        m_party.addressing = party.region.trimmed();
        m_party.calling = party.industry.trimmed();
        return true;
    }
    if (field != QLatin1String("bsSkinEdit12"))
        return true;
    // A rate that is no number keeps the one the lines are priced at.
    try {
        // require throws before the assignment happens, which is how the old rate survives.
        m_rate = numbertext::require(std::any_cast<const PickedInvoiceType &>(pick.record).taxRate.trimmed());
        return true;
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return false;
    }
}

void Tmovesell::openLinePicker(int col, int)
{
    if (col != Model)
        return;
    // The dialog is registered before the picker is constructed, because the picker's constructor
    // reads the slot. The lambda captures nothing, so it may stay in that static slot after this
    // window is gone.
    Tmovesellstoragedetail::setLineDialog(
        [](LineTarget &target, const PickedBatch &lot, const BatchTotals &totals, QWidget *parent) {
            Tstoragemovesell dialog(target, lot, totals, parent);
            modal::exec(dialog);
        });
    Tmovesellstoragedetail picker(*this, m_db, this);
    modal::exec(picker);
}
