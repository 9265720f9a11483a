#include "Frm_stocknew.h"

#include "DocumentHistory.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_addstocknew.h"
#include "FiledOrders.h"
#include "Frm_lookup_picker.h"
#include "Frm_orderselect.h"
#include "Frm_p_stock.h"
#include "Frm_stock_mark.h"
#include "Frm_stock_select2.h"
#include "Frm_supplier3.h"
#include "GoodsReceiptDraft.h"
#include "GoodsReceiptGrid.h"
#include "GoodsReceiptPosting.h"
#include "GoodsReceiptPrint.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberText.h"
#include "OutcomeMessage.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"
#include "report/ReportDesigner.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using namespace goodsreceipt;
using docwindow::makeButton;
using docwindow::makeEdit;
using docwindow::setButtons;
using Quietly = docwindow::UnsavedChanges::Quiet;

namespace {

const QString kSystemInfo = docwindow::systemInfoTitle();
const QString kNoLines = docwindow::noLinesText();

} // namespace

Tstocknew::Tstocknew(QWidget *parent)
    : Tstocknew(dm->Database1, parent)
{
}

Tstocknew::Tstocknew(Database &db, QWidget *parent)
    : DocumentWindow(db, parent)
{
    setObjectName(QStringLiteral("stocknew"));
    setWindowTitle(QStringLiteral("进货入库单"));
    buildWindow();

    try {
        m_factors = PriceFactors::read(m_db);
    } catch (const DbError &e) {
        msgbox::error(this, e);
    }
    setState(State::Idle);
    showTotals();
}

void Tstocknew::buildWindow()
{
    QGroupBox *header = docwindow::makeHeaderBox(this);
    auto *fields = new QGridLayout(header);
    auto *numberLabel = new QLabel(QStringLiteral("单据编号     "), header);
    bsSkinEdit1 = makeEdit(header, QStringLiteral("bsSkinEdit1"), numberLabel);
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
    for (QLineEdit *readOnly : {bsSkinEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit10, edt1, edt2})
        readOnly->setReadOnly(true);
    static const QRegularExpression costKeys(QStringLiteral("[0-9.]*"));
    bsSkinEdit5->setValidator(new QRegularExpressionValidator(costKeys, bsSkinEdit5));
    docwindow::onDoubleClick(bsSkinEdit1, [this] { bsSkinEdit1DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit4, [this] { bsSkinEdit4DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit10, [this] { bsSkinEdit10DblClick(); });
    m_changes.watch({bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5, bsSkinEdit11, bsSkinEdit12, bsSkinEdit13,
                     edt1, edt2});

    fields->addWidget(numberLabel, 0, 0);
    fields->addWidget(bsSkinEdit1, 0, 1);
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

    StringGrid1 = docwindow::makeLineGrid(gridSetup(), this);
    StringGrid1->installEventFilter(this);
    StringGrid1->viewport()->setMouseTracking(true);
    StringGrid1->viewport()->installEventFilter(this);
    m_changes.watch(StringGrid1);
    connect(StringGrid1, &StringGrid::linesChanged, this, &Tstocknew::showTotals);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row, m_rate); });
    });
    connect(StringGrid1, &StringGrid::pickRequested, this, &Tstocknew::StringGrid1DblClick);

    QLabel *hint = docwindow::makeHint(
        QStringLiteral("操作说明：新增记录请按F9 ！ 删除明细记录请按F8  ！                      "), this);

    auto *totals = new QHBoxLayout;
    const auto addTotal = [&](const QString &caption, const QString &name) {
        return docwindow::addTotal(totals, caption, name, QStringLiteral("000000000.0000"), this);
    };
    TotalQuantity = addTotal(QStringLiteral("总数量："), QStringLiteral("TotalQuantity"));
    TotalAmount = addTotal(QStringLiteral("总金额："), QStringLiteral("TotalAmount"));
    TotalInQuantity = addTotal(QStringLiteral("本次入库："), QStringLiteral("TotalInQuantity"));
    totals->addStretch();

    Panel1 = docwindow::makeBusyPanel(this);

    bsSkinButton1 = makeButton(this, 1, QStringLiteral("新增"), &Tstocknew::bsSkinButton1Click);
    bsSkinButton2 = makeButton(this, 2, QStringLiteral("编缉"), &Tstocknew::bsSkinButton2Click);
    bsSkinButton3 = makeButton(this, 3, QStringLiteral("删除"), &Tstocknew::bsSkinButton3Click);
    bsSkinButton4 = makeButton(this, 4, QStringLiteral("保存"), &Tstocknew::bsSkinButton4Click);
    bsSkinButton5 = makeButton(this, 5, QStringLiteral("放弃"), &Tstocknew::bsSkinButton5Click);
    bsSkinButton6 = makeButton(this, 6, QStringLiteral("核价"), &Tstocknew::bsSkinButton6Click);
    bsSkinButton7 = makeButton(this, 7, QStringLiteral("入库"), &Tstocknew::bsSkinButton7Click);
    bsSkinButton8 = makeButton(this, 8, QStringLiteral("备注信息"), &Tstocknew::bsSkinButton8Click);
    bsSkinButton9 = makeButton(this, 9, QStringLiteral("打印"), &Tstocknew::bsSkinButton9Click);
    bsSkinButton10 = makeButton(this, 10, QStringLiteral("查询"), &Tstocknew::bsSkinButton10Click);
    bsSkinButton11 = makeButton(this, 11, QStringLiteral("退出"), &Tstocknew::bsSkinButton11Click);
    QHBoxLayout *buttons =
        docwindow::buttonRow({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton5, bsSkinButton6,
                              bsSkinButton7, bsSkinButton8, bsSkinButton9, bsSkinButton10, bsSkinButton11});
    installDesigner();

    docwindow::layOut(this, header, StringGrid1, hint, totals, Panel1, buttons);
}

bool Tstocknew::holdsUnsavedChanges() const
{
    return m_changes.any() || headerFromFields().isNew();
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

// ---- states ---------------------------------------------------------------

void Tstocknew::setState(State state)
{
    m_state = state;
    const bool editing = state == State::Editing;
    switch (state) {
    case State::Idle:
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton10, bsSkinButton11},
                   {bsSkinButton4, bsSkinButton5, bsSkinButton7, bsSkinButton8, bsSkinButton9});
        break;
    case State::Editing:
        setButtons({bsSkinButton4, bsSkinButton5, bsSkinButton6, bsSkinButton8, bsSkinButton10, bsSkinButton11},
                   {bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton7, bsSkinButton9});
        break;
    case State::Saved:
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton7, bsSkinButton9, bsSkinButton10,
                    bsSkinButton11},
                   {bsSkinButton4, bsSkinButton5, bsSkinButton8});
        bsSkinButton6->setEnabled(m_pricingAfterSave);
        break;
    case State::Loaded:
        // A loaded draft is priced after 编缉; its remark may still change,
        // and 入库 saves it first.
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton7, bsSkinButton8, bsSkinButton9,
                    bsSkinButton10, bsSkinButton11},
                   {bsSkinButton4, bsSkinButton5, bsSkinButton6});
        break;
    }
    bsSkinEdit1->setEnabled(true);
    docwindow::setEnabled({bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5}, editing);
    StringGrid1->setEnabled(state != State::Idle);
    docwindow::setGridEditable(StringGrid1, editing);
    StringGrid1->setPopupEnabled(editing);
    StringGrid1->setF8Enabled(!lineKeysLocked());
}

void Tstocknew::clearDocument()
{
    docwindow::clearDocument(StringGrid1, m_changes,
                             {bsSkinEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5, bsSkinEdit11,
                              bsSkinEdit12, bsSkinEdit13, edt1, edt2});
}

void Tstocknew::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines());
    TotalQuantity->setText(totals.quantity);
    TotalAmount->setText(totals.total);
    TotalInQuantity->setText(totals.inquantity);
}

// ---- buttons --------------------------------------------------------------

void Tstocknew::bsSkinButton1Click()
{
    clearDocument();
    {
        Quietly quiet(m_changes);
        bsSkinEdit5->setText(QStringLiteral("0"));
        bsSkinEdit1->setText(GoodsReceiptHeader::newDocumentText());
        bsSkinEdit3->setText(QStringLiteral("税票"));
        edt1->setText(QStringLiteral("17"));
        bsSkinEdit4->setText(QStringLiteral("人民币"));
        edt2->setText(QStringLiteral("1"));
        m_rate = 1;
        m_remark.clear();
    }
    m_changes.forget();
    m_pricesNotSet = true;
    setState(State::Editing);
    m_lastDialogRow = 0;
    openLineDialog(true);
}

void Tstocknew::bsSkinButton2Click()
{
    setState(State::Editing);
}

void Tstocknew::bsSkinButton3Click()
{
    const auto remove = [this] { return GoodsReceiptDraft(m_db).remove(bsSkinEdit1->text()); };
    if (!docwindow::removeDraft(this, StringGrid1, remove))
        return;
    clearDocument();
    m_unsavedMark = false;
    m_changes.forget();
    setState(State::Idle);
}

void Tstocknew::bsSkinButton4Click()
{
    saveDraft(SaveStep::SaveButton);
}

void Tstocknew::bsSkinButton5Click()
{
    if (!docwindow::confirmAbandon(this))
        return;
    clearDocument();
    m_unsavedMark = false;
    m_changes.forget();
    setState(State::Idle);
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

void Tstocknew::bsSkinButton7Click()
{
    if (compactLines(StringGrid1->lines().keyTest()) == 0) {
        msgbox::info(this, kSystemInfo, kNoLines);
        return;
    }
    if (!msgbox::question(this, GoodsReceiptPosting::questionTitle(), GoodsReceiptPosting::questionText()))
        return;
    const docwindow::PostSteps steps{
        .unsaved = holdsUnsavedChanges(),
        .save = [this] { return saveDraft(SaveStep::BeforePosting); },
        .post = [this] { return GoodsReceiptPosting(m_db).post(bsSkinEdit1->text()); },
    };
    if (!docwindow::postSaved(this, Panel1, steps))
        return;
    clearDocument();
    m_unsavedMark = false;
    m_changes.forget();
    setState(State::Idle);
}

void Tstocknew::bsSkinButton8Click()
{
    const std::optional<QString> remark = Tstock_mark::edit(m_remark, this);
    if (remark && *remark != m_remark) {
        m_remark = *remark;
        m_changes.note();
    }
}

void Tstocknew::bsSkinButton9Click()
{
    if (lineCount() == 0) {
        msgbox::info(this, kSystemInfo, kNoLines);
        return;
    }
    const std::optional<report::ReportData> data = docwindow::readForPrint(
        this, [this] { return GoodsReceiptPrint::read(m_db, bsSkinEdit1->text()); }, GoodsReceiptDraft::missingText());
    if (data)
        GoodsReceiptPrint(*data).preview(this);
}

// F9 on 打印 opens the layout with the saved draft the window shows.
void Tstocknew::installDesigner()
{
    report::installDesignerKey(bsSkinButton9, GoodsReceiptPrint::layoutPath(), [this] {
        try {
            return GoodsReceiptPrint::read(m_db, bsSkinEdit1->text());
        } catch (const DbError &) {
            return report::ReportData();
        }
    });
}

void Tstocknew::bsSkinButton10Click()
{
    dochistory::open(QStringLiteral("Tindex_stock"), this);
}

void Tstocknew::bsSkinButton11Click()
{
    close();
}

void Tstocknew::closeEvent(QCloseEvent *event)
{
    if (!docwindow::confirmClose(this, m_unsavedMark || m_changes.any())) {
        event->ignore();
        return;
    }
    m_unsavedMark = false;
    event->accept();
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

bool Tstocknew::readLines(int count, QList<GoodsReceiptLine> &lines)
{
    return docwindow::readLines(this, StringGrid1, count,
                               [&](int row) { lines << GoodsReceiptLine::fromGrid(StringGrid1->lines(), row); });
}

void Tstocknew::writeLines(const QList<GoodsReceiptLine> &lines)
{
    showLines(lines, [](const GoodsReceiptLine &line) { return shownCells(line); }, 101);
}

bool Tstocknew::saveDraft(SaveStep step)
{
    const GoodsReceiptHeader header = headerFromFields();
    QList<GoodsReceiptLine> lines;
    DraftSaveResult result;
    const docwindow::SaveSteps steps{
        .ask = step == SaveStep::SaveButton,
        .complete = GridLines::filled(kSaveColumns),
        .read =
            [&](int count) {
                if (!readLines(count, lines))
                    return DocumentOutcome::refusal({});
                return GoodsReceiptDraft::refusal(header, lines);
            },
        .makeEditable =
            [this] {
                if (m_state != State::Editing)
                    setState(State::Editing);
            },
        .questionTitle = GoodsReceiptDraft::questionTitle(),
        .question = GoodsReceiptDraft::questionText(),
        .icon = msgbox::Icon::Question,
        .save =
            [&] {
                DraftSaveOptions options;
                options.pricesSet = !m_pricesNotSet;
                options.factors = m_factors;
                options.userName = CurrentUserName;
                try {
                    result = GoodsReceiptDraft(m_db).save(header, lines, options);
                } catch (const NotANumber &e) {
                    msgbox::error(this, e.message());
                    return DocumentOutcome::refusal({});
                }
                return result.outcome;
            },
        .saved =
            [&] {
                {
                    Quietly quiet(m_changes);
                    bsSkinEdit1->setText(result.stockno);
                    writeLines(result.lines);
                }
                m_pricingAfterSave = result.newNumber;
                m_unsavedMark = false;
                m_changes.forget();
                m_pricesNotSet = true;
                setState(State::Saved);
            },
    };
    return docwindow::saveLines(this, StringGrid1, m_changes, Panel1, steps);
}

// ---- pickers and grid -----------------------------------------------------

void Tstocknew::bsSkinEdit1DblClick()
{
    if (!docwindow::confirmLoadOver(this, m_changes.any()))
        return;
    Tstock_select2 picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (!picker.hasPick())
        return;
    loadDraft(picker);
}

void Tstocknew::loadDraft(const Tstock_select2 &picker)
{
    const DraftContent &draft = picker.pickedDraft();
    {
        Quietly quiet(m_changes);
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
        writeLines(draft.lines);
    }
    m_unsavedMark = false;
    m_changes.forget();
    setState(State::Loaded);
}

void Tstocknew::bsSkinEdit2DblClick()
{
    const std::optional<PickedSupplier> picked = Tsupplier3::pick(m_db, this);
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
    const std::optional<PickedInvoiceType> picked = TFtype::pick(m_db, this);
    if (!picked)
        return;
    bsSkinEdit3->setText(picked->type.trimmed());
    edt1->setText(picked->taxRate);
}

void Tstocknew::bsSkinEdit4DblClick()
{
    const std::optional<PickedCurrency> picked = Tcoin::pick(m_db, this);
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
    if (!docwindow::confirmLoadOver(this, m_changes.any()))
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

void Tstocknew::StringGrid1DblClick(int col, int row)
{
    std::optional<QString> picked;
    switch (col) {
    case Company: picked = Tcompany::pick(m_db, this); break;
    case Depot: picked = Tdepot::pick(m_db, this); break;
    case Unit: picked = TFunit::pick(m_db, this); break;
    case Pack: picked = Tpack::pick(m_db, this); break;
    case Class: picked = TFclass::pick(m_db, this); break;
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
    return QWidget::eventFilter(watched, event);
}
