/*
 * Fills in the sales bill's share of the document editor: the totals row, the price mode, the tax
 * rate, the remark and the pickers opened from grid cells. Typed cells, totals and the line dialog
 * all depend on the mode read from the radio buttons, and the tax rate held here feeds both the
 * typing and the dialog. A loaded draft, a picked invoice type or a cleared document changes that
 * rate, and fillHeader passes it on with the remark when a header is wanted.
 */
#include "Frm_sell.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_sell_mark.h"
#include "Frm_storagedetail2.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberText.h"
#include "PickedRecords.h"
#include "SalesDocumentKinds.h"
#include "SellGrid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

using namespace sell;

Tsell::Tsell(QWidget *parent)
    : Tsell(dm->Database1, parent)
{
}

Tsell::Tsell(Database &db, QWidget *parent)
    : DocumentEditor(salesdoc::sell(), db, parent)
{
    // The frame comes first because the connections below dereference the grid and RadioButton1,
    // which addTotals creates.
    buildFrame(gridSetup());
    // Rate and mode are read at the moment of the edit, so a newly picked invoice type counts from
    // the next typed cell.
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row, m_saleTaxRate, priceMode()); });
    });
    // One connection serves both buttons: they exclude each other, so choosing either one toggles
    // RadioButton1.
    connect(RadioButton1, &QRadioButton::toggled, this, &Tsell::applyPriceMode);
    start();
    // RadioButton1 was checked before its signal was connected, so the column locks must be set
    // once by hand.
    applyPriceMode();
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
    // Just one of the two price columns accepts typing: with the gross price leading NetPrice is
    // locked, otherwise GrossPrice is.
    const bool grossLed = priceMode() == PriceMode::GrossLed;
    StringGrid1->setColumnReadOnly(NetPrice, grossLed);
    StringGrid1->setColumnReadOnly(GrossPrice, !grossLed);
    showTotals();
}

void Tsell::documentCleared(Cleared why)
{
    // An abandoned bill loses its remark but keeps its tax rate; a new one also goes back to 17.
    // Other reasons leave both untouched.
    if (why == Cleared::New || why == Cleared::Abandoned)
        m_saleRemark.clear();
    if (why == Cleared::New)
        m_saleTaxRate = 17;
}

void Tsell::fillHeader(TypedRef header) const
{
    SellHeader &h = header.as<SellHeader>();
    h.remark = m_saleRemark;
    h.taxRate = m_saleTaxRate;
}

bool Tsell::changeRemarks()
{
    const std::optional<QString> remark = Tsell_mark::edit(m_saleRemark, this);
    // Cancelling and confirming an unchanged text both count as no change.
    if (!remark || *remark == m_saleRemark)
        return false;
    m_saleRemark = *remark;
    return true;
}

void Tsell::showPickedDraft(const PickedDraft &picked)
{
    const SellDraftContent &draft = picked.content<SellDraftContent>();
    m_saleRemark = draft.header.remark;
    // The bill is shown, saved again and posted at the rate it was saved with.
    if (draft.rateRestored)
        m_saleTaxRate = draft.header.taxRate;
}

bool Tsell::takeHeaderPick(const QString &field, const HeaderPick &pick)
{
    if (field != QLatin1String("bsSkinEdit12"))
        return true;
    const QString taxRate = std::any_cast<PickedInvoiceType>(pick.record).taxRate;
    const std::optional<double> rate = numbertext::parse(taxRate);
    // The text is parsed before the rate is assigned, so an unreadable one is reported and leaves
    // the old rate in force.
    if (!rate) {
        msgbox::error(this, NotANumber(taxRate).message());
        return false;
    }
    m_saleTaxRate = *rate;
    return true;
}

void Tsell::openLinePicker(int col, int row)
{
    // The look-up receives this window as its line target and the line is written through that, so
    // no cell is set here.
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
    // Stays empty after a cancelled picker or for a column without one, and the cell then keeps
    // its text.
    if (picked)
        StringGrid1->setCell(col, row, picked->trimmed());
}
