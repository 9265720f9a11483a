/*
 * Keeps the receipt window's own state (exchange rate, remark, price factors, pricing flags) and
 * fills in the steps the document editor leaves to it. Lines reach the grid from the line dialog,
 * from typing, from a filed order or from pricing, and are counted from row 1. m_rate is shared by
 * these paths: a currency pick, a loaded draft or an imported order changes it, and typing or a
 * mouse move over the grid applies it to the lines. m_pricesNotSet links pricing with saving:
 * pricing clears it, and a save that finds it set works the prices out again.
 */
#include "Frm_stocknew.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "FiledOrders.h"
#include "Frm_addstocknew.h"
#include "Frm_orderselect.h"
#include "Frm_p_stock.h"
#include "Frm_stock_mark.h"
#include "GoodsReceiptGrid.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberText.h"
#include "PickedRecords.h"
#include "PurchaseDocumentKinds.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace goodsreceipt;

namespace {

const QString kSystemInfo = docwindow::systemInfoTitle();

} // namespace

// dm is dereferenced here, so it has to exist before a window is opened through this constructor.
Tstocknew::Tstocknew(QWidget *parent)
    : Tstocknew(dm->Database1, parent)
{
}

Tstocknew::Tstocknew(Database &db, QWidget *parent)
    : DocumentEditor(purchasedoc::goodsReceipt(), db, parent)
{
    // buildFrame comes first because the lines below need StringGrid1. It and start() are called
    // from this body because in the base constructor a virtual call would not yet reach the
    // overrides of this class.
    buildFrame(gridSetup());
    StringGrid1->installEventFilter(this);
    // Without tracking, Qt sends move events only while a button is held, and StringGrid1MouseMove
    // would miss plain movement.
    StringGrid1->viewport()->setMouseTracking(true);
    StringGrid1->viewport()->installEventFilter(this);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row, m_rate); });
    });
    // A failed read is reported and the window still opens, with m_factors left at its defaults.
    try {
        m_factors = PriceFactors::read(m_db);
    } catch (const DbError &e) {
        msgbox::error(this, e);
    }
    start();
    showTotals();
}

void Tstocknew::addTotals(QHBoxLayout *totals)
{
    const auto addTotal = [&](const QString &caption, const QString &name) {
        return docwindow::addTotal(totals, caption, name, QStringLiteral("000000000.0000"), this);
    };
    TotalQuantity = addTotal(QStringLiteral("总数量："), QStringLiteral("TotalQuantity"));
    TotalAmount = addTotal(QStringLiteral("总金额："), QStringLiteral("TotalAmount"));
    TotalInQuantity = addTotal(QStringLiteral("本次入库："), QStringLiteral("TotalInQuantity"));
    totals->addStretch();
}

void Tstocknew::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines());
    TotalQuantity->setText(totals.quantity);
    TotalAmount->setText(totals.total);
    TotalInQuantity->setText(totals.inquantity);
}

QString Tstocknew::exchangeRateText() const
{
    return fieldText(QStringLiteral("edt2"));
}

// The search starts one row below the last dialog line. With m_lastDialogRow at 2 and a line
// already in row 3, the loop moves on and gives 4; for a new document it starts at row 1.
int Tstocknew::targetRow() const
{
    // A line typed into the grid meanwhile is passed over, never replaced.
    int row = m_lastDialogRow + 1;
    while (holdsLine(row))
        ++row;
    return row;
}

void Tstocknew::writeLine(const QStringList &cells)
{
    const int row = targetRow();
    StringGrid1->writeLine(row, cells);
    m_lastDialogRow = row;
}

// draftSaved has to set m_pricingAfterSave before the Saved state is entered, since the flag is
// read only here.
void Tstocknew::stateEntered(State state)
{
    if (state == State::Saved)
        button(DocumentAction::Own)->setEnabled(m_pricingAfterSave);
}

// The fields are reset before the dialog opens, because its lines are placed by targetRow(), which
// reads m_lastDialogRow.
void Tstocknew::documentStarted()
{
    m_rate = 1;
    m_remark.clear();
    m_pricesNotSet = true;
    m_lastDialogRow = 0;
    openLineDialog(true);
}

void Tstocknew::ownButtonClicked(int)
{
    bsSkinButton6Click();
}

// Prices the grid in two steps: CostAllocation spreads the extra cost and its price columns go
// into the grid, then Tp_stock gets the resulting rows and may change them. A check that fails
// before the first write leaves the prices as they were.
void Tstocknew::bsSkinButton6Click()
{
    // From here on rows 1 to count are taken to be the lines, without gaps.
    const int count = compactLines(StringGrid1->lines().keyTest());
    if (count == 0) {
        msgbox::info(this, kSystemInfo, QStringLiteral("请填写完整信息，然后在进行核价! "));
        return;
    }
    QList<GoodsReceiptLine> lines;
    if (!readLines(count, lines))
        return;
    double cost = 0;
    // A blank cost counts as 0; a text that is no number ends the pricing before a price is
    // changed.
    const QString costText = fieldText(QStringLiteral("bsSkinEdit5"));
    if (!costText.trimmed().isEmpty()) {
        try {
            cost = numbertext::require(costText);
        } catch (const NotANumber &e) {
            msgbox::error(this, e.message());
            return;
        }
    }
    const AllocationResult priced = CostAllocation::price(lines, cost, m_factors);
    if (!priced.ok) {
        msgbox::info(this, kSystemInfo, priced.message);
        return;
    }
    // A line without 进货数量 or 进货进价 keeps its prices; its amount still
    // counts in the sum the extra cost is spread by.
    StringGrid1->changeLines([&](GridLines &grid) {
        // Entry i belongs to grid row i + 1, so priced.lines has to keep the order of the lines
        // handed in.
        for (int i = 0; i < priced.lines.size(); ++i) {
            if (!takesPricing(grid, i + 1))
                continue;
            const QStringList cells = priced.lines[i].toCells();
            for (int col : {PriceCost, Retail, Job, MinPrice, CostTotal})
                grid.setCell(col, i + 1, cells[col]);
        }
    });
    // Cleared before Tp_stock runs: when that step gives nothing back, the prices of the first
    // step stay in the grid and the next save keeps them.
    m_pricesNotSet = false;

    QList<QStringList> lineCopy;
    for (int row = 1; row <= count; ++row) {
        // Sized to ColumnCount so that a column number is also the index in the list; places
        // before Model stay empty.
        QStringList cells(ColumnCount);
        for (int col = Model; col < ColumnCount; ++col)
            cells[col] = StringGrid1->cell(col, row);
        lineCopy << cells;
    }
    const std::optional<QList<QStringList>> repriced = Tp_stock::price(lineCopy, m_factors, this);
    if (!repriced)
        return;
    StringGrid1->changeLines([&](GridLines &grid) {
        // value(col) gives an empty text where a returned row is too short, which would blank that
        // cell. Columns after StockTime are not written.
        for (int i = 0; i < repriced->size(); ++i)
            for (int col = Model; col <= StockTime; ++col)
                grid.setCell(col, i + 1, repriced->at(i).value(col));
    });
}

bool Tstocknew::changeRemarks()
{
    // A cancelled edit and an unchanged text both give false, so true means that m_remark really
    // changed.
    const std::optional<QString> remark = Tstock_mark::edit(m_remark, this);
    if (!remark || *remark == m_remark)
        return false;
    m_remark = *remark;
    return true;
}

// ---- save -----------------------------------------------------------------

void Tstocknew::fillHeader(TypedRef header) const
{
    header.as<GoodsReceiptHeader>().remark = m_remark;
}

bool Tstocknew::readLines(int count, QList<GoodsReceiptLine> &lines)
{
    return docwindow::readLines(this, StringGrid1, count,
                               [&](int row) { lines << GoodsReceiptLine::fromGrid(StringGrid1->lines(), row); });
}

void Tstocknew::fillSaveOptions(TypedRef options) const
{
    DraftSaveOptions &o = options.as<DraftSaveOptions>();
    o.pricesSet = !m_pricesNotSet;
    o.factors = m_factors;
    o.userName = CurrentUserName;
}

void Tstocknew::draftSaved(TypedRef saved)
{
    m_pricingAfterSave = saved.as<DraftSaveResult>().newNumber;
    // The next save works the prices out again unless pricing has run in between.
    m_pricesNotSet = true;
}

// ---- pickers and grid -----------------------------------------------------

void Tstocknew::showPickedDraft(const PickedDraft &picked)
{
    const DraftContent &draft = picked.content<DraftContent>();
    m_remark = draft.header.remark;
    // A rate text that is no number leaves m_rate at its former value.
    if (const std::optional<double> rate = numbertext::parse(draft.header.rate))
        m_rate = *rate;
}

bool Tstocknew::takeHeaderPick(const QString &field, const HeaderPick &pick)
{
    if (field == QLatin1String("bsSkinEdit2")) {
        StringGrid1->setFocus();
        return true;
    }
    if (field != QLatin1String("bsSkinEdit4"))
        return true;
    // any_cast throws unless the record holds a PickedCurrency, so the picker of this field has to
    // deliver that type. A rate that cannot be read gives false and leaves m_rate alone.
    const QString rateText = std::any_cast<PickedCurrency>(pick.record).rate;
    const std::optional<double> rate = numbertext::parse(rateText);
    if (!rate) {
        msgbox::error(this, NotANumber(rateText).message());
        return false;
    }
    m_rate = *rate;
    return true;
}

void Tstocknew::openOwnPicker(const QString &)
{
    bsSkinEdit10DblClick();
}

void Tstocknew::bsSkinEdit10DblClick()
{
    if (!mayDropUnsaved(m_changes.any()))
        return;
    Torderselect picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (!picker.hasPick())
        return;
    const FiledOrderImport &order = picker.picked();
    // The rate is taken over before the rows are written, because receiptCells works with m_rate.
    // An order without a rate comes in at the rate the window already has.
    if (order.rate) {
        m_rate = *order.rate;
        setFieldText(QStringLiteral("edt2"), order.rateText);
    }
    if (order.contact) {
        setFieldText(QStringLiteral("bsSkinEdit11"), order.contact->telephone);
        setFieldText(QStringLiteral("bsSkinEdit13"), order.contact->address);
        setFieldText(QStringLiteral("bsSkinEdit12"), order.contact->fax);
    }
    setFieldText(QStringLiteral("bsSkinEdit2"), picker.GetPickedPostedOrderSupplier());
    setFieldText(QStringLiteral("bsSkinEdit3"), picker.GetPickedPostedOrderInvoiceType());
    setFieldText(QStringLiteral("bsSkinEdit4"), picker.GetPickedPostedOrderCurrency());
    StringGrid1->changeLines([&](GridLines &lines) {
        lines.clearLines();
        lines.setRowCount(FiledOrders::receiptRowCount(int(order.lines.size())));
        for (int i = 0; i < order.lines.size(); ++i)
            lines.writeRow(i + 1, FiledOrders::receiptCells(order.lines[i], m_rate));
    });
}

void Tstocknew::openLinePicker(int col, int row)
{
    // Stays empty for a column that has no picker, and the cell is then left alone.
    std::optional<QString> picked;
    switch (col) {
    case Company: picked = windows::runPicker(QStringLiteral("Tcompany"), m_db, this); break;
    case Depot: picked = windows::runPicker(QStringLiteral("Tdepot"), m_db, this); break;
    case Unit: picked = windows::runPicker(QStringLiteral("TFunit"), m_db, this); break;
    case Pack: picked = windows::runPicker(QStringLiteral("Tpack"), m_db, this); break;
    case Class: picked = windows::runPicker(QStringLiteral("TFclass"), m_db, this); break;
    default: break;
    }
    if (picked)
        StringGrid1->setCell(col, row, picked->trimmed());
}

void Tstocknew::StringGrid1MouseMove()
{
    // The rates are tried on a copy first, so a mouse move that would change nothing does not
    // touch the grid itself.
    GridLines lines = StringGrid1->lines();
    if (!setRates(lines, m_rate))
        return;
    StringGrid1->changeLines([&](GridLines &grid) { setRates(grid, m_rate); });
}

void Tstocknew::StringGrid1KeyF9()
{
    if (lineKeysLocked())
        return;
    // With 3 lines found, m_lastDialogRow becomes 3 and the dialog's first line goes into row 4.
    m_lastDialogRow = compactLines(StringGrid1->lines().keyTest());
    openLineDialog(false);
}

void Tstocknew::openLineDialog(bool modal)
{
    if (modal) {
        Taddstocknew dialog(*this, m_db, this);
        // Before :: only namespaces, types and templates are looked up, so modal still names the
        // namespace here although the parameter has the same name.
        modal::exec(dialog);
        return;
    }
    // This dialog outlives the call, so it lives on the heap and deletes itself when closed.
    auto *dialog = new Taddstocknew(*this, m_db, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

bool Tstocknew::eventFilter(QObject *watched, QEvent *event)
{
    // F9 is consumed here even when lineKeysLocked() turns it away, while a mouse move is handled
    // and still passed on to the base class.
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F9) {
        StringGrid1KeyF9();
        return true;
    }
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseMove)
        StringGrid1MouseMove();
    return DocumentEditor::eventFilter(watched, event);
}
