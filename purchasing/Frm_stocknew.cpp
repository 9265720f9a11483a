#include "Frm_stocknew.h"

#include "EntryOpener.h"
#include "Frm_addstocknew.h"
#include "Frm_lookup_picker.h"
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
#include "Rights.h"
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
#include <QVBoxLayout>


using namespace goodsreceipt;

namespace {

const QString kSystemInfo = QStringLiteral("系统信息");
const QString kNoLines = QStringLiteral("请填写信息，然后在保存! ");

// The cells the line dialog fills; the prices of 核价 stay as they are.
const QList<int> kDialogColumns{Model, Company, Quantity, Depot,    Unit,  Pack,  Class,
                                InQuantity, Price, Rate, InPrice, Taskman, Total, StockTime};

// Changes the window makes itself (clearing, loading, writing back a save)
// are not the user's unsaved changes.
class Quietly
{
public:
    explicit Quietly(int &depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~Quietly() { --m_depth; }
    Quietly(const Quietly &) = delete;
    Quietly &operator=(const Quietly &) = delete;

private:
    int &m_depth;
};

QPushButton *makeButton(QWidget *parent, int number, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("bsSkinButton%1").arg(number));
    b->setAutoDefault(false);
    return b;
}

QLineEdit *makeEdit(QWidget *parent, const char *name, QLabel *label)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (label) {
        label->setBuddy(edit);
        edit->setAccessibleName(label->text().trimmed());
    }
    return edit;
}

} // namespace

Tstocknew::Tstocknew(QWidget *parent)
    : Tstocknew(dm->Database1, parent)
{
}

Tstocknew::Tstocknew(Database &db, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("stocknew"));
    setWindowTitle(QStringLiteral("进货入库单"));
    buildWindow();

    try {
        m_factors = PriceFactors::read(m_db);
    } catch (const DbError &e) {
        msgbox::error(this, e.text());
    }
    setHeaderEnabled(false);
    StringGrid1->setEnabled(false);
    setGridEditable(false);
    setEditing(false);
    setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton10, bsSkinButton11},
               {bsSkinButton4, bsSkinButton5, bsSkinButton7, bsSkinButton8, bsSkinButton9});
    showTotals();
}

void Tstocknew::buildWindow()
{
    auto *header = new QGroupBox(this);
    header->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *fields = new QGridLayout(header);
    auto *numberLabel = new QLabel(QStringLiteral("单据编号     "), header);
    bsSkinEdit1 = makeEdit(header, "bsSkinEdit1", numberLabel);
    auto *supplierLabel = new QLabel(QStringLiteral("供应商  "), header);
    bsSkinEdit2 = makeEdit(header, "bsSkinEdit2", supplierLabel);
    auto *typeLabel = new QLabel(QStringLiteral("发票类型     "), header);
    bsSkinEdit3 = makeEdit(header, "bsSkinEdit3", typeLabel);
    auto *coinLabel = new QLabel(QStringLiteral("币种   "), header);
    bsSkinEdit4 = makeEdit(header, "bsSkinEdit4", coinLabel);
    auto *costLabel = new QLabel(QStringLiteral("费用   "), header);
    bsSkinEdit5 = makeEdit(header, "bsSkinEdit5", costLabel);
    auto *orderLabel = new QLabel(QStringLiteral("订单引入："), header);
    bsSkinEdit10 = makeEdit(header, "bsSkinEdit10", orderLabel);
    auto *taxLabel = new QLabel(QStringLiteral("税率："), header);
    edt1 = makeEdit(header, "edt1", taxLabel);
    auto *rateLabel = new QLabel(QStringLiteral("汇率　"), header);
    edt2 = makeEdit(header, "edt2", rateLabel);
    bsSkinEdit11 = makeEdit(header, "bsSkinEdit11", nullptr);
    bsSkinEdit12 = makeEdit(header, "bsSkinEdit12", nullptr);
    bsSkinEdit13 = makeEdit(header, "bsSkinEdit13", nullptr);
    for (QLineEdit *hidden : {bsSkinEdit11, bsSkinEdit12, bsSkinEdit13})
        hidden->hide();
    for (QLineEdit *readOnly : {bsSkinEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit10, edt1, edt2})
        readOnly->setReadOnly(true);
    static const QRegularExpression costKeys(QStringLiteral("[0-9.]*"));
    bsSkinEdit5->setValidator(new QRegularExpressionValidator(costKeys, bsSkinEdit5));
    for (QLineEdit *picked : {bsSkinEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit4})
        picked->installEventFilter(this);
    for (QLineEdit *edit : {bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5, bsSkinEdit11, bsSkinEdit12,
                            bsSkinEdit13, edt1, edt2})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (m_quiet == 0)
                m_changed = true;
        });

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

    StringGrid1 = new StringGrid(gridSetup(), this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->installEventFilter(this);
    StringGrid1->viewport()->setMouseTracking(true);
    StringGrid1->viewport()->installEventFilter(this);
    connect(StringGrid1, &StringGrid::linesChanged, this, &Tstocknew::linesChanged);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row, m_rate); });
    });
    connect(StringGrid1, &StringGrid::pickRequested, this, &Tstocknew::pickIntoCell);

    auto *hint = new QLabel(QStringLiteral("操作说明：新增记录请按F9 ！ 删除明细记录请按F8  ！                      "), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));

    auto *totals = new QHBoxLayout;
    const auto addTotal = [&](const QString &caption, const char *name) {
        auto *label = new QLabel(caption, this);
        auto *value = new QLabel(QStringLiteral("0.00"), this);
        value->setObjectName(QLatin1String(name));
        value->setAccessibleName(caption);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("000000000.0000")));
        label->setBuddy(value);
        totals->addWidget(label);
        totals->addWidget(value);
        totals->addSpacing(24);
        return value;
    };
    TotalQuantity = addTotal(QStringLiteral("总数量："), "TotalQuantity");
    TotalAmount = addTotal(QStringLiteral("总金额："), "TotalAmount");
    TotalInQuantity = addTotal(QStringLiteral("本次入库："), "TotalInQuantity");
    totals->addStretch();

    Panel1 = new QLabel(QStringLiteral("正在处理数据中。。。。。"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->hide();

    bsSkinButton1 = makeButton(this, 1, QStringLiteral("新增"));
    bsSkinButton2 = makeButton(this, 2, QStringLiteral("编缉"));
    bsSkinButton3 = makeButton(this, 3, QStringLiteral("删除"));
    bsSkinButton4 = makeButton(this, 4, QStringLiteral("保存"));
    bsSkinButton5 = makeButton(this, 5, QStringLiteral("放弃"));
    bsSkinButton6 = makeButton(this, 6, QStringLiteral("核价"));
    bsSkinButton7 = makeButton(this, 7, QStringLiteral("入库"));
    bsSkinButton8 = makeButton(this, 8, QStringLiteral("备注信息"));
    bsSkinButton9 = makeButton(this, 9, QStringLiteral("打印"));
    bsSkinButton10 = makeButton(this, 10, QStringLiteral("查询"));
    bsSkinButton11 = makeButton(this, 11, QStringLiteral("退出"));
    connect(bsSkinButton1, &QPushButton::clicked, this, &Tstocknew::bsSkinButton1Click);
    connect(bsSkinButton2, &QPushButton::clicked, this, &Tstocknew::bsSkinButton2Click);
    connect(bsSkinButton3, &QPushButton::clicked, this, &Tstocknew::bsSkinButton3Click);
    connect(bsSkinButton4, &QPushButton::clicked, this, &Tstocknew::bsSkinButton4Click);
    connect(bsSkinButton5, &QPushButton::clicked, this, &Tstocknew::bsSkinButton5Click);
    connect(bsSkinButton6, &QPushButton::clicked, this, &Tstocknew::bsSkinButton6Click);
    connect(bsSkinButton7, &QPushButton::clicked, this, &Tstocknew::bsSkinButton7Click);
    connect(bsSkinButton8, &QPushButton::clicked, this, &Tstocknew::bsSkinButton8Click);
    connect(bsSkinButton9, &QPushButton::clicked, this, &Tstocknew::bsSkinButton9Click);
    connect(bsSkinButton10, &QPushButton::clicked, this, &Tstocknew::bsSkinButton10Click);
    connect(bsSkinButton11, &QPushButton::clicked, this, &Tstocknew::bsSkinButton11Click);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton5, bsSkinButton6,
                           bsSkinButton7, bsSkinButton8, bsSkinButton9, bsSkinButton10, bsSkinButton11})
        buttons->addWidget(b);
    installDesigner();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(hint);
    layout->addLayout(totals);
    layout->addWidget(Panel1);
    layout->addLayout(buttons);
    resize(1000, 620);
}

QString Tstocknew::cell(int col, int row) const
{
    return StringGrid1->cell(col, row);
}

int Tstocknew::lineCount() const
{
    return StringGrid1->lines().lineCount(StringGrid1->lines().keyTest());
}

bool Tstocknew::holdsUnsavedChanges() const
{
    return m_changed || headerFromFields().isNew();
}

QString Tstocknew::exchangeRateText() const
{
    return edt2->text();
}

void Tstocknew::appendDialogLine(const QStringList &cells)
{
    const int row = ++m_nextRow;
    StringGrid1->changeLines([&](GridLines &lines) {
        while (row >= lines.rowCount())
            lines.appendRow();
        for (int col : kDialogColumns)
            lines.setCell(col, row, cells.value(col));
    });
}

// ---- states ---------------------------------------------------------------

void Tstocknew::setButtons(std::initializer_list<QPushButton *> on, std::initializer_list<QPushButton *> off)
{
    for (QPushButton *b : on)
        b->setEnabled(true);
    for (QPushButton *b : off)
        b->setEnabled(false);
}

void Tstocknew::setHeaderEnabled(bool on)
{
    for (QLineEdit *edit : {bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5})
        edit->setEnabled(on);
}

void Tstocknew::setGridEditable(bool on)
{
    StringGrid1->setMode(on ? StringGrid::Mode::Edit : StringGrid::Mode::View);
    StringGrid1->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

void Tstocknew::setEditing(bool on)
{
    m_editing = on;
    StringGrid1->setPopupEnabled(on);
}

void Tstocknew::lockLineKeys(bool on)
{
    m_lineKeysLocked = on;
    StringGrid1->setF8Enabled(!on);
}

void Tstocknew::clearDocument()
{
    Quietly quiet(m_quiet);
    StringGrid1->changeLines([](GridLines &lines) { lines.clearLines(); });
    for (QLineEdit *edit : {bsSkinEdit1, bsSkinEdit2, bsSkinEdit3, bsSkinEdit4, bsSkinEdit5, bsSkinEdit11,
                            bsSkinEdit12, bsSkinEdit13, edt1, edt2})
        edit->clear();
}

void Tstocknew::linesChanged()
{
    if (m_quiet == 0)
        m_changed = true;
    showTotals();
}

void Tstocknew::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines());
    TotalQuantity->setText(totals.quantity);
    TotalAmount->setText(totals.total);
    TotalInQuantity->setText(totals.inquantity);
}

int Tstocknew::compactLines(const GridLines::RowTest &test)
{
    {
        // Only closes gaps: the lines and their order stay what the user made.
        Quietly quiet(m_quiet);
        StringGrid1->changeLines([&](GridLines &lines) { lines.compact(test); });
    }
    return StringGrid1->lines().lineCount(test);
}

// ---- buttons --------------------------------------------------------------

void Tstocknew::bsSkinButton1Click()
{
    clearDocument();
    {
        Quietly quiet(m_quiet);
        bsSkinEdit5->setText(QStringLiteral("0"));
        bsSkinEdit1->setText(GoodsReceiptHeader::newDocumentText());
        bsSkinEdit3->setText(QStringLiteral("税票"));
        edt1->setText(QStringLiteral("17"));
        bsSkinEdit4->setText(QStringLiteral("人民币"));
        edt2->setText(QStringLiteral("1"));
        m_rate = 1;
        m_remark.clear();
    }
    m_changed = false;
    setEditing(true);
    m_pricesNotSet = true;
    lockLineKeys(false);
    StringGrid1->setEnabled(true);
    setGridEditable(true);
    setHeaderEnabled(true);
    setButtons({bsSkinButton4, bsSkinButton5, bsSkinButton8, bsSkinButton6},
               {bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton7, bsSkinButton9});
    m_nextRow = 0;
    openLineDialog(true);
}

void Tstocknew::bsSkinButton2Click()
{
    setButtons({bsSkinButton4, bsSkinButton5, bsSkinButton6, bsSkinButton8},
               {bsSkinButton7, bsSkinButton9, bsSkinButton1, bsSkinButton2, bsSkinButton3});
    setEditing(true);
    lockLineKeys(false);
    StringGrid1->setEnabled(true);
    setGridEditable(true);
    setHeaderEnabled(true);
}

void Tstocknew::bsSkinButton3Click()
{
    if (!StringGrid1->lines().holdsLine(1)) {
        msgbox::info(this, kSystemInfo, QStringLiteral("请保存后在删除! "));
        return;
    }
    if (!msgbox::question(this, QStringLiteral("提示"), QStringLiteral("确认要删除记录吗？")))
        return;
    const DocumentOutcome outcome = GoodsReceiptDraft(m_db).remove(bsSkinEdit1->text());
    showOutcome(this, outcome);
    if (!outcome.ok)
        return;
    clearDocument();
    setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3},
               {bsSkinButton4, bsSkinButton5, bsSkinButton7, bsSkinButton9, bsSkinButton8});
    m_unsavedMark = false;
    m_changed = false;
    setEditing(false);
    setHeaderEnabled(false);
    bsSkinEdit1->setEnabled(false);
    setGridEditable(false);
}

void Tstocknew::bsSkinButton4Click()
{
    saveDraft(SaveStep::SaveButton);
}

void Tstocknew::bsSkinButton5Click()
{
    if (!msgbox::question(this, QStringLiteral("提示"), QStringLiteral("确认要放弃记录吗？")))
        return;
    clearDocument();
    setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3},
               {bsSkinButton7, bsSkinButton9, bsSkinButton4, bsSkinButton5, bsSkinButton8});
    m_unsavedMark = false;
    m_changed = false;
    lockLineKeys(false);
    setEditing(false);
    setHeaderEnabled(false);
    bsSkinEdit1->setEnabled(true);
    setGridEditable(false);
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
    StringGrid1->changeLines([&](GridLines &grid) {
        for (int i = 0; i < priced.lines.size(); ++i) {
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
    // The posting takes the saved draft: what the window shows is saved first.
    if (holdsUnsavedChanges() && !saveDraft(SaveStep::BeforePosting))
        return;
    Panel1->show();
    Panel1->repaint();
    const DocumentOutcome outcome = GoodsReceiptPosting(m_db).post(bsSkinEdit1->text());
    Panel1->hide();
    showOutcome(this, outcome);
    if (!outcome.ok)
        return;
    clearDocument();
    setButtons({}, {bsSkinButton7, bsSkinButton9, bsSkinButton8});
    m_unsavedMark = false;
    m_changed = false;
    setEditing(false);
    bsSkinEdit1->setEnabled(true);
    setHeaderEnabled(false);
    setGridEditable(false);
}

void Tstocknew::bsSkinButton8Click()
{
    const std::optional<QString> remark = Tstock_mark::edit(m_remark, this);
    if (remark && *remark != m_remark) {
        m_remark = *remark;
        m_changed = true;
    }
}

void Tstocknew::bsSkinButton9Click()
{
    if (lineCount() == 0) {
        msgbox::info(this, kSystemInfo, kNoLines);
        return;
    }
    report::ReportData data;
    try {
        data = GoodsReceiptPrint::read(m_db, bsSkinEdit1->text());
    } catch (const DbError &e) {
        msgbox::error(this, e.text());
        return;
    }
    if (data.rows.isEmpty()) {
        // Posted or deleted at another workstation: nothing left to print.
        msgbox::info(this, kSystemInfo, GoodsReceiptDraft::missingText());
        return;
    }
    GoodsReceiptPrint(data).preview(this);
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
    if (!HasRight(QStringLiteral("J3"))) {
        rights::showRefusal(this);
        return;
    }
    entries::openWindow(QStringLiteral("Tindex"), entries::OpenMode::Modal, this);
}

void Tstocknew::bsSkinButton11Click()
{
    close();
}

void Tstocknew::closeEvent(QCloseEvent *event)
{
    if ((m_unsavedMark || m_changed)
        && !msgbox::question(this, QStringLiteral("确认"), QStringLiteral("你确认不保存记录吗？"))) {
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
    for (int row = 1; row <= count; ++row) {
        try {
            lines << GoodsReceiptLine::fromGrid(StringGrid1->lines(), row);
        } catch (const InvalidCell &e) {
            msgbox::error(this, e.message());
            StringGrid1->setCurrentCell(e.column(), row);
            return false;
        }
    }
    return true;
}

void Tstocknew::writeLines(const QList<GoodsReceiptLine> &lines)
{
    Quietly quiet(m_quiet);
    const int count = int(lines.size());
    StringGrid1->changeLines([&](GridLines &grid) {
        grid.clearLines();
        grid.setRowCount(count < 99 ? 101 : count + 1);
        for (int i = 0; i < lines.size(); ++i)
            lines[i].toGrid(grid, i + 1);
    });
}

bool Tstocknew::saveDraft(SaveStep step)
{
    StringGrid1->setFocus();
    const GridLines::RowTest complete = GridLines::filled(kSaveColumns);
    const int count = compactLines(complete);
    const GoodsReceiptHeader header = headerFromFields();
    QList<GoodsReceiptLine> lines;
    if (!readLines(count, lines))
        return false;
    const DocumentOutcome refusal = GoodsReceiptDraft::refusal(header, lines);
    if (!refusal.ok) {
        showOutcome(this, refusal);
        return false;
    }
    // A line the save would leave out is refused, never dropped.
    const QList<int> incomplete = StringGrid1->lines().droppedRows(complete);
    if (!incomplete.isEmpty()) {
        msgbox::plain(this, QStringLiteral("请把信息填写完整,才能进行保存。"));
        setGridEditable(true);
        StringGrid1->setFocus();
        StringGrid1->setCurrentCell(Model, incomplete.first());
        return false;
    }
    if (step == SaveStep::SaveButton
        && !msgbox::question(this, GoodsReceiptDraft::questionTitle(), GoodsReceiptDraft::questionText()))
        return false;

    DraftSaveOptions options;
    options.pricesSet = !m_pricesNotSet;
    options.factors = m_factors;
    options.userName = CurrentUserName;
    Panel1->show();
    Panel1->repaint();
    DraftSaveResult result;
    try {
        result = GoodsReceiptDraft(m_db).save(header, lines, options);
    } catch (const NotANumber &e) {
        Panel1->hide();
        msgbox::error(this, e.message());
        return false;
    }
    Panel1->hide();
    if (!result.outcome.ok) {
        showOutcome(this, result.outcome);
        return false;
    }
    {
        Quietly quiet(m_quiet);
        bsSkinEdit1->setText(result.stockno);
        writeLines(result.lines);
    }
    setButtons({bsSkinButton7, bsSkinButton9, bsSkinButton1, bsSkinButton2, bsSkinButton3},
               {bsSkinButton4, bsSkinButton5, bsSkinButton8});
    // 核价 once more only for a document that got its number just now.
    bsSkinButton6->setEnabled(result.newNumber);
    m_unsavedMark = false;
    m_changed = false;
    m_pricesNotSet = true;
    lockLineKeys(true);
    setEditing(false);
    bsSkinEdit1->setEnabled(true);
    setHeaderEnabled(false);
    setGridEditable(false);
    if (step == SaveStep::SaveButton)
        showOutcome(this, result.outcome);
    return true;
}

// ---- pickers and grid -----------------------------------------------------

void Tstocknew::bsSkinEdit1DblClick()
{
    Tstock_select2 picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (!picker.hasPick())
        return;
    const DraftContent &draft = picker.pickedDraft();
    {
        Quietly quiet(m_quiet);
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
    m_changed = false;
    setButtons({bsSkinButton2, bsSkinButton3, bsSkinButton7, bsSkinButton9}, {bsSkinButton4, bsSkinButton5});
    setEditing(false);
    setHeaderEnabled(false);
    StringGrid1->setEnabled(true);
    setGridEditable(false);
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

void Tstocknew::pickIntoCell(int col, int row)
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
    if (m_lineKeysLocked)
        return;
    m_nextRow = compactLines(StringGrid1->lines().keyTest());
    openLineDialog(false);
}

void Tstocknew::openLineDialog(bool modal)
{
    if (modal) {
        Taddstocknew dialog(*this, m_db);
        modal::exec(dialog);
        return;
    }
    auto *dialog = new Taddstocknew(*this, m_db);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

bool Tstocknew::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == bsSkinEdit1) {
            bsSkinEdit1DblClick();
            return true;
        }
        if (watched == bsSkinEdit2) {
            bsSkinEdit2DblClick();
            return true;
        }
        if (watched == bsSkinEdit3) {
            bsSkinEdit3DblClick();
            return true;
        }
        if (watched == bsSkinEdit4) {
            bsSkinEdit4DblClick();
            return true;
        }
    }
    if (!StringGrid1)
        return QWidget::eventFilter(watched, event);
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F9) {
        StringGrid1KeyF9();
        return true;
    }
    if (watched == StringGrid1->viewport() && event->type() == QEvent::MouseMove)
        StringGrid1MouseMove();
    return QWidget::eventFilter(watched, event);
}
