/*
 * Fits the general document editor to sales contracts by overriding its steps. The window's own
 * state is m_terms: it starts as empty terms signed today, is replaced by the terms dialog or a
 * picked draft, and goes into the header through fillHeader. Lines come from the stock look-up,
 * the pickers or typing, and the amount follows price and quantity.
 */
#include "Frm_contract.h"

#include "ContractGrid.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_constoragedetail.h"
#include "Frm_contract_mark.h"
#include "ModalRunner.h"
#include "QuoteGrid.h"
#include "SalesDocumentKinds.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace contract;

namespace {

QDate today()
{
    return QDate::currentDate();
}

} // namespace

// Reads dm at once, so the data module must exist before this constructor is used.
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
    // Comes before the lines below because they use StringGrid1. Virtual calls made from here
    // reach this class's overrides, which they would not from the base constructor.
    buildFrame(gridSetup());
    StringGrid1->setColumnReadOnly(Amount, true); // quantity x price
    // The edited column is ignored; applyTyping gets the row and the contract's own columns for
    // price, quantity and amount.
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { quote::applyTyping(lines, row, Price, Quantity, Amount); });
    });
    start();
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
    // Works from the grid's present lines, so no running sum has to be kept in step.
    const quote::Totals totals = quote::totalsOf(StringGrid1->lines(), Quantity, Amount);
    bsSkinStdLabel11->setText(totals.quantity);
    bsSkinStdLabel12->setText(totals.amount);
}

void Tcontract::documentCleared(Cleared why)
{
    // New and Abandoned drop the terms for empty ones signed today. Posted renews the signing date
    // alone and keeps clauses, place and agents for the next contract. Removed leaves the terms
    // untouched.
    switch (why) {
    case Cleared::New:
    case Cleared::Abandoned: m_terms = ContractTerms::signedOn(today()); break;
    case Cleared::Posted: m_terms.Contime = sql::dateText(today()); break;
    case Cleared::Removed: break;
    }
}

void Tcontract::fillHeader(TypedRef header) const
{
    header.as<ContractHeader>().terms = m_terms;
}

bool Tcontract::changeRemarks()
{
    // No value means the dialog was cancelled: m_terms stays as it was and the caller gets false.
    const std::optional<ContractTerms> terms = Tcontract_mark::edit(m_terms, this);
    if (!terms)
        return false;
    m_terms = *terms;
    return true;
}

void Tcontract::showPickedDraft(const PickedDraft &picked)
{
    // Takes over the terms alone; m_terms must follow the picked draft, or the next save would
    // write the former contract's clauses.
    const ContractDraftContent &draft = picked.content<ContractDraftContent>();
    m_terms = draft.header.terms;
}

void Tcontract::openLinePicker(int col, int row)
{
    if (col == Model) {
        // The look-up receives this window as its line target and fills the row through it, so no
        // cell is set here. A refused question opens nothing.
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
