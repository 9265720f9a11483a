#include "Frm_stocknew.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "FiledOrders.h"
#include "Frm_addstocknew.h"
#include "Frm_orderselect.h"
#include "Frm_p_stock.h"
#include "Frm_stock_mark.h"
#include "Frm_stock_select2.h"
#include "GoodsReceiptGrid.h"
#include "GoodsReceiptPosting.h"
#include "GoodsReceiptPrint.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberText.h"
#include "PickedRecords.h"
#include "PurchaseDocumentKinds.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "WindowRegistry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace goodsreceipt;
using docwindow::makeEdit;
using Quietly = docwindow::UnsavedChanges::Quiet;

namespace {

const QString kSystemInfo = docwindow::systemInfoTitle();

} // namespace

Tstocknew::Tstocknew(QWidget *parent)
    : Tstocknew(dm->Database1, parent)
{
}

Tstocknew::Tstocknew(Database &db, QWidget *parent)
    : DocumentEditor(purchasedoc::goodsReceipt(), db, parent)
{
    buildFrame(gridSetup());
    StringGrid1->installEventFilter(this);
    StringGrid1->viewport()->setMouseTracking(true);
    StringGrid1->viewport()->installEventFilter(this);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row, m_rate); });
    });
    try {
        m_factors = PriceFactors::read(m_db);
    } catch (const DbError &e) {
        msgbox::error(this, e);
    }
    start();
    showTotals();
}

void Tstocknew::addHeaderFields(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    auto *supplierLabel = new QLabel(QStringLiteral("供应商  "), header);
    bsSkinEdit2 = makeEdit(header, QStringLiteral("bsSkinEdit2"), supplierLabel);
    auto *typeLabel = new QLabel(QStringLiteral("发票类型     "), header);
    bsSkinEdit3 = makeEdit(header, QStringLiteral("bsSkinEdit3"), typeLabel);
    auto *coinLabel = new QLabel(QStringLiteral("币种   "), header);
    bsSkinEdit4 = makeEdit(header, QStringLiteral("bsSkinEdit4"), coinLabel);
    auto *costLabel = new QLabel(QStringLiteral("费用   "), header);
    bsSkinEdit5 = makeEdit(header, QStringLiteral("bsSkinEdit5"), costLabel);
    auto *orderLabel = new QLabel(QStringLiteral("订单引入："), header);
    bsSkinEdit10 = makeEdit(header, QStringLiteral("bsSkinEdit10"), orderLabel);
    auto *taxLabel = new QLabel(QStringLiteral("税率："), header);
    edt1 = makeEdit(header, QStringLiteral("edt1"), taxLabel);
    auto *rateLabel = new QLabel(QStringLiteral("汇率　"), header);
    edt2 = makeEdit(header, QStringLiteral("edt2"), rateLabel);
    bsSkinEdit11 = makeEdit(header, QStringLiteral("bsSkinEdit11"));
    bsSkinEdit12 = makeEdit(header, QStringLiteral("bsSkinEdit12"));
    bsSkinEdit13 = makeEdit(header, QStringLiteral("bsSkinEdit13"));
    for (QLineEdit *hidden : {bsSkinEdit11, bsSkinEdit12, bsSkinEdit13})
        hidden->hide();
    for (QLineEdit *readOnly : {bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit10, edt1, edt2})
        readOnly->setReadOnly(true);
    static const QRegularExpression costKeys(QStringLiteral("[0-9.]*"));
    bsSkinEdit5->setValidator(new QRegularExpressionValidator(costKeys, bsSkinEdit5));
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit4, [this] { bsSkinEdit4DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit10, [this] { bsSkinEdit10DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5, bsSkinEdit11, bsSkinEdit12, bsSkinEdit13,
                     edt1, edt2});

    fields->addWidget(supplierLabel, 0, 2);
    fields->addWidget(bsSkinEdit2, 0, 3, 1, 5);
    fields->addWidget(orderLabel, 0, 8);
    fields->addWidget(bsSkinEdit10, 0, 9, 1, 2);
    fields->addWidget(typeLabel, 1, 0);
    fields->addWidget(bsSkinEdit3, 1, 1);
    fields->addWidget(taxLabel, 1, 2);
    fields->addWidget(edt1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("％"), header), 1, 4);
    fields->addWidget(coinLabel, 1, 5);
    fields->addWidget(bsSkinEdit4, 1, 6);
    fields->addWidget(rateLabel, 1, 7);
    fields->addWidget(edt2, 1, 8);
    fields->addWidget(costLabel, 1, 9);
    fields->addWidget(bsSkinEdit5, 1, 10);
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
    return edt2->text();
}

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

QList<QWidget *> Tstocknew::editableFields() const
{
    return {bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5};
}

QList<QLineEdit *> Tstocknew::clearedFields() const
{
    return {bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5, bsSkinEdit11, bsSkinEdit12, bsSkinEdit13, edt1, edt2};
}

void Tstocknew::stateEntered(State state)
{
    if (state == State::Saved)
        button(DocumentAction::Own)->setEnabled(m_pricingAfterSave);
}

void Tstocknew::documentStarted()
{
    {
        Quietly quiet(m_changes);
        bsSkinEdit5->setText(QStringLiteral("0"));
        bsSkinEdit3->setText(QStringLiteral("税票"));
        edt1->setText(QStringLiteral("17"));
        bsSkinEdit4->setText(QStringLiteral("人民币"));
        edt2->setText(QStringLiteral("1"));
    }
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

void Tstocknew::bsSkinButton6Click()
{
    const int count = compactLines(StringGrid1->lines().keyTest());
    if (count == 0) {
        msgbox::info(this, kSystemInfo, QStringLiteral("请填写完整信息，然后在进行核价! "));
        return;
    }
    QList<GoodsReceiptLine> lines;
    if (!readLines(count, lines))
        return;
    double cost = 0;
    if (!bsSkinEdit5->text().trimmed().isEmpty()) {
        try {
            cost = numbertext::require(bsSkinEdit5->text());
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
        for (int i = 0; i < priced.lines.size(); ++i) {
            if (!takesPricing(grid, i + 1))
                continue;
            const QStringList cells = priced.lines[i].toCells();
            for (int col : {PriceCost, Retail, Job, MinPrice, CostTotal})
                grid.setCell(col, i + 1, cells[col]);
        }
    });
    m_pricesNotSet = false;

    QList<QStringList> lineCopy;
    for (int row = 1; row <= count; ++row) {
        QStringList cells(ColumnCount);
        for (int col = Model; col < ColumnCount; ++col)
            cells[col] = StringGrid1->cell(col, row);
        lineCopy << cells;
    }
    const std::optional<QList<QStringList>> repriced = Tp_stock::price(lineCopy, m_factors, this);
    if (!repriced)
        return;
    StringGrid1->changeLines([&](GridLines &grid) {
        for (int i = 0; i < repriced->size(); ++i)
            for (int col = Model; col <= StockTime; ++col)
                grid.setCell(col, i + 1, repriced->at(i).value(col));
    });
}

bool Tstocknew::changeRemarks()
{
    const std::optional<QString> remark = Tstock_mark::edit(m_remark, this);
    if (!remark || *remark == m_remark)
        return false;
    m_remark = *remark;
    return true;
}

report::ReportData Tstocknew::readPrint()
{
    return GoodsReceiptPrint::read(m_db, bsSkinEdit1->text());
}

void Tstocknew::previewPrint(int, const report::ReportData &data)
{
    GoodsReceiptPrint(data).preview(this);
}

// ---- save -----------------------------------------------------------------

GoodsReceiptHeader Tstocknew::headerFromFields() const
{
    GoodsReceiptHeader h;
    h.stockno = bsSkinEdit1->text();
    h.supplier = bsSkinEdit2->text();
    h.type = bsSkinEdit3->text();
    h.coin = bsSkinEdit4->text();
    h.cost = bsSkinEdit5->text();
    h.telephone = bsSkinEdit11->text();
    h.fax = bsSkinEdit12->text();
    h.address = bsSkinEdit13->text();
    h.taxRate = edt1->text();
    h.rate = edt2->text();
    h.remark = m_remark;
    return h;
}

GridLines::RowTest Tstocknew::completeLine() const
{
    return GridLines::filled(kSaveColumns);
}

bool Tstocknew::readLines(int count, QList<GoodsReceiptLine> &lines)
{
    return docwindow::readLines(this, StringGrid1, count,
                               [&](int row) { lines << GoodsReceiptLine::fromGrid(StringGrid1->lines(), row); });
}

void Tstocknew::showReceiptLines(const QList<GoodsReceiptLine> &lines)
{
    showLines(lines, [](const GoodsReceiptLine &line) { return shownCells(line); }, 101);
}

DocumentOutcome Tstocknew::readDocument(int count)
{
    m_lines.clear();
    if (!readLines(count, m_lines))
        return DocumentOutcome::refusal({});
    return GoodsReceiptDraft::refusal(headerFromFields(), m_lines);
}

DocumentOutcome Tstocknew::storeDocument(QString *number)
{
    DraftSaveOptions options;
    options.pricesSet = !m_pricesNotSet;
    options.factors = m_factors;
    options.userName = CurrentUserName;
    try {
        m_saved = GoodsReceiptDraft(m_db).save(headerFromFields(), m_lines, options);
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return DocumentOutcome::refusal({});
    }
    *number = m_saved.stockno;
    return m_saved.outcome;
}

void Tstocknew::showSavedLines()
{
    showReceiptLines(m_saved.lines);
    m_pricingAfterSave = m_saved.newNumber;
    m_pricesNotSet = true;
}

DocumentOutcome Tstocknew::removeDraft(const QString &number)
{
    return GoodsReceiptDraft(m_db).remove(number);
}

DocumentOutcome Tstocknew::postDraft(const QString &number)
{
    return GoodsReceiptPosting(m_db).post(number);
}

// ---- pickers and grid -----------------------------------------------------

bool Tstocknew::pickDraft()
{
    Tstock_select2 picker(m_db, this);
    modal::exec(picker);
    if (!picker.hasPick())
        return false;
    const DraftContent &draft = picker.pickedDraft();
    bsSkinEdit1->setText(picker.GetPickedReceiptNo().trimmed());
    bsSkinEdit2->setText(picker.GetPickedReceiptSupplier().trimmed());
    bsSkinEdit3->setText(picker.GetPickedReceiptInvoiceType().trimmed());
    bsSkinEdit4->setText(picker.GetPickedReceiptCurrency().trimmed());
    bsSkinEdit5->setText(picker.GetPickedReceiptCost().trimmed());
    bsSkinEdit11->setText(picker.GetPickedReceiptTelephone().trimmed());
    bsSkinEdit12->setText(picker.GetPickedReceiptFax().trimmed());
    bsSkinEdit13->setText(picker.GetPickedReceiptAddress().trimmed());
    m_remark = draft.header.remark;
    edt1->setText(draft.header.taxRate);
    edt2->setText(draft.header.rate);
    if (const std::optional<double> rate = numbertext::parse(draft.header.rate))
        m_rate = *rate;
    showReceiptLines(draft.lines);
    return true;
}

void Tstocknew::bsSkinEdit2DblClick()
{
    const auto picked = windows::runRecordPicker<PickedSupplier>(QStringLiteral("Tsupplier3"), m_db, this);
    if (!picked)
        return;
    bsSkinEdit11->setText(picked->telephone.trimmed());
    bsSkinEdit12->setText(picked->fax.trimmed());
    bsSkinEdit13->setText(picked->address.trimmed());
    bsSkinEdit2->setText(picked->name.trimmed());
    StringGrid1->setFocus();
}

void Tstocknew::bsSkinEdit3DblClick()
{
    const auto picked = windows::runRecordPicker<PickedInvoiceType>(QStringLiteral("TFtype"), m_db, this);
    if (!picked)
        return;
    bsSkinEdit3->setText(picked->type.trimmed());
    edt1->setText(picked->taxRate);
}

void Tstocknew::bsSkinEdit4DblClick()
{
    const auto picked = windows::runRecordPicker<PickedCurrency>(QStringLiteral("Tcoin"), m_db, this);
    if (!picked)
        return;
    const std::optional<double> rate = numbertext::parse(picked->rate);
    if (!rate) {
        msgbox::error(this, NotANumber(picked->rate).message());
        return;
    }
    bsSkinEdit4->setText(picked->coin.trimmed());
    edt2->setText(picked->rate.trimmed());
    m_rate = *rate;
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
    if (order.rate) {
        m_rate = *order.rate;
        edt2->setText(order.rateText);
    }
    if (order.contact) {
        bsSkinEdit11->setText(order.contact->telephone);
        bsSkinEdit13->setText(order.contact->address);
        bsSkinEdit12->setText(order.contact->fax);
    }
    bsSkinEdit2->setText(picker.GetPickedPostedOrderSupplier());
    bsSkinEdit3->setText(picker.GetPickedPostedOrderInvoiceType());
    bsSkinEdit4->setText(picker.GetPickedPostedOrderCurrency());
    StringGrid1->changeLines([&](GridLines &lines) {
        lines.clearLines();
        lines.setRowCount(FiledOrders::receiptRowCount(int(order.lines.size())));
        for (int i = 0; i < order.lines.size(); ++i)
            lines.writeRow(i + 1, FiledOrders::receiptCells(order.lines[i], m_rate));
    });
}

void Tstocknew::openLinePicker(int col, int row)
{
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
    GridLines lines = StringGrid1->lines();
    if (!setRates(lines, m_rate))
        return;
    StringGrid1->changeLines([&](GridLines &grid) { setRates(grid, m_rate); });
}

void Tstocknew::StringGrid1KeyF9()
{
    if (lineKeysLocked())
        return;
    m_lastDialogRow = compactLines(StringGrid1->lines().keyTest());
    openLineDialog(false);
}

void Tstocknew::openLineDialog(bool modal)
{
    if (modal) {
        Taddstocknew dialog(*this, m_db, this);
        modal::exec(dialog);
        return;
    }
    auto *dialog = new Taddstocknew(*this, m_db, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

bool Tstocknew::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F9) {
        StringGrid1KeyF9();
        return true;
    }
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseMove)
        StringGrid1MouseMove();
    return DocumentEditor::eventFilter(watched, event);
}
