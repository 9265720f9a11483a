#include "Frm_sell.h"

#include "EntryOpener.h"
#include "Frm_client_select.h"
#include "Frm_lookup_picker.h"
#include "Frm_selectname.h"
#include "Frm_sell_mark.h"
#include "Frm_sell_select2.h"
#include "Frm_storagedetail2.h"
#include "GridCells.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberText.h"
#include "OutcomeMessage.h"
#include "SellDraft.h"
#include "SellGrid.h"
#include "SellPosting.h"
#include "SellPrint.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace sell;

namespace {

const QString kSystemInfo = QStringLiteral("系统信息");
const QString kNoLines = QStringLiteral("请填写信息，然后在保存! ");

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

void setButtons(std::initializer_list<QPushButton *> on, std::initializer_list<QPushButton *> off)
{
    for (QPushButton *b : on)
        b->setEnabled(true);
    for (QPushButton *b : off)
        b->setEnabled(false);
}

} // namespace

Tsell::Tsell(QWidget *parent)
    : Tsell(dm->Database1, parent)
{
}

Tsell::Tsell(Database &db, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , m_db(db)
{
    setObjectName(QStringLiteral("sell"));
    setWindowTitle(QStringLiteral("销售单"));
    buildWindow();
    {
        Quietly quiet(m_quiet);
        bsSkinMaskEdit1->setText(sql::dateText(QDate::currentDate()));
        bsSkinEdit3->setText(CurrentUserName);
        bsSkinEdit13->setText(CurrentUserName);
    }
    bsSkinMaskEdit1->setEnabled(false);
    StringGrid1->setEnabled(false);
    setState(State::Idle);
    priceModeChanged();
}

void Tsell::buildWindow()
{
    auto *header = new QGroupBox(this);
    header->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *fields = new QGridLayout(header);
    buildHeader(fields);

    StringGrid1 = new StringGrid(gridSetup(), this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: white; }"));
    connect(StringGrid1, &StringGrid::linesChanged, this, &Tsell::linesChanged);
    connect(StringGrid1, &StringGrid::cellSelected, this, &Tsell::cellSelected);
    connect(StringGrid1, &StringGrid::pickRequested, this, &Tsell::pickRequested);
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int, int row) {
        StringGrid1->changeLines([&](GridLines &lines) { applyTyping(lines, row, m_saleTaxRate, priceMode()); });
    });

    auto *hint = new QLabel(QStringLiteral("操作说明：删除明细记录请按F8 ！             "), this);
    hint->setObjectName(QStringLiteral("bsSkinStdLabel1"));

    auto *totals = new QHBoxLayout;
    const auto addTotal = [&](const QString &caption, const char *name) {
        auto *label = new QLabel(caption, this);
        auto *value = new QLabel(QStringLiteral("0.00"), this);
        value->setObjectName(QLatin1String(name));
        value->setAccessibleName(caption);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("000000000.0000000")));
        label->setBuddy(value);
        totals->addWidget(label);
        totals->addWidget(value);
        totals->addSpacing(24);
        return value;
    };
    bsSkinStdLabel9 = addTotal(QStringLiteral("总数量："), "bsSkinStdLabel9");
    bsSkinStdLabel10 = addTotal(QStringLiteral("总金额："), "bsSkinStdLabel10");
    RadioButton1 = new QRadioButton(QStringLiteral("含税价为准 "), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("不含税价为准"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    connect(RadioButton1, &QRadioButton::toggled, this, &Tsell::priceModeChanged);
    totals->addStretch();
    totals->addWidget(RadioButton1);
    totals->addWidget(RadioButton2);

    Panel1 = new QLabel(QStringLiteral("正在处理数据中。。。。。"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->hide();

    auto *buttons = new QHBoxLayout;
    buildButtons(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(hint);
    layout->addLayout(totals);
    layout->addWidget(Panel1);
    layout->addLayout(buttons);
    resize(1000, 620);
}

void Tsell::buildHeader(QGridLayout *fields)
{
    QWidget *header = fields->parentWidget();
    auto *numberLabel = new QLabel(QStringLiteral("单据编号"), header);
    bsSkinEdit1 = makeEdit(header, "bsSkinEdit1", numberLabel);
    auto *customerLabel = new QLabel(QStringLiteral("客户名称"), header);
    bsSkinEdit2 = makeEdit(header, "bsSkinEdit2", customerLabel);
    auto *dateLabel = new QLabel(QStringLiteral("销售日期"), header);
    bsSkinMaskEdit1 = makeEdit(header, "bsSkinMaskEdit1", dateLabel);
    bsSkinMaskEdit1->setInputMask(QStringLiteral("9999-99-99;_"));
    auto *typeLabel = new QLabel(QStringLiteral("发票类型"), header);
    bsSkinEdit12 = makeEdit(header, "bsSkinEdit12", typeLabel);
    auto *staffLabel = new QLabel(QStringLiteral("业务员"), header);
    bsSkinEdit3 = makeEdit(header, "bsSkinEdit3", staffLabel);
    auto *preparerLabel = new QLabel(QStringLiteral("制单人："), header);
    bsSkinEdit13 = makeEdit(header, "bsSkinEdit13", preparerLabel);
    bsSkinEdit4 = makeEdit(header, "bsSkinEdit4", nullptr);
    bsSkinEdit6 = makeEdit(header, "bsSkinEdit6", nullptr);
    bsSkinEdit7 = makeEdit(header, "bsSkinEdit7", nullptr);
    bsSkinEdit8 = makeEdit(header, "bsSkinEdit8", nullptr);
    bsSkinEdit9 = makeEdit(header, "bsSkinEdit9", nullptr);
    bsSkinEdit10 = makeEdit(header, "bsSkinEdit10", nullptr);
    bsSkinEdit11 = makeEdit(header, "bsSkinEdit11", nullptr);
    for (QLineEdit *hidden : {bsSkinEdit4, bsSkinEdit6, bsSkinEdit7, bsSkinEdit8, bsSkinEdit9, bsSkinEdit10, bsSkinEdit11})
        hidden->hide();
    // Filled by their pickers only.
    for (QLineEdit *picked : {bsSkinEdit1, bsSkinEdit2, bsSkinEdit12, bsSkinEdit3, bsSkinEdit13}) {
        picked->setReadOnly(true);
        picked->installEventFilter(this);
    }
    for (QLineEdit *edit : {bsSkinEdit2, bsSkinMaskEdit1, bsSkinEdit12, bsSkinEdit3, bsSkinEdit13, bsSkinEdit4,
                            bsSkinEdit6, bsSkinEdit7, bsSkinEdit8, bsSkinEdit9, bsSkinEdit10, bsSkinEdit11})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (m_quiet == 0)
                m_changed = true;
        });

    fields->addWidget(numberLabel, 0, 0);
    fields->addWidget(bsSkinEdit1, 0, 1);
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

void Tsell::buildButtons(QHBoxLayout *buttons)
{
    bsSkinButton2 = makeButton(this, 2, QStringLiteral("新增"));
    bsSkinButton3 = makeButton(this, 3, QStringLiteral("编辑"));
    bsSkinButton6 = makeButton(this, 6, QStringLiteral("放弃"));
    bsSkinButton5 = makeButton(this, 5, QStringLiteral("保存"));
    bsSkinButton4 = makeButton(this, 4, QStringLiteral("删除"));
    bsSkinButton11 = makeButton(this, 11, QStringLiteral("执行"));
    bsSkinButton8 = makeButton(this, 8, QStringLiteral("打印"));
    bsSkinButton7 = makeButton(this, 7, QStringLiteral("备注信息"));
    bsSkinButton9 = makeButton(this, 9, QStringLiteral("查询"));
    bsSkinButton10 = makeButton(this, 10, QStringLiteral("退出"));
    connect(bsSkinButton2, &QPushButton::clicked, this, &Tsell::bsSkinButton2Click);
    connect(bsSkinButton3, &QPushButton::clicked, this, &Tsell::bsSkinButton3Click);
    connect(bsSkinButton4, &QPushButton::clicked, this, &Tsell::bsSkinButton4Click);
    connect(bsSkinButton5, &QPushButton::clicked, this, &Tsell::bsSkinButton5Click);
    connect(bsSkinButton6, &QPushButton::clicked, this, &Tsell::bsSkinButton6Click);
    connect(bsSkinButton7, &QPushButton::clicked, this, &Tsell::bsSkinButton7Click);
    connect(bsSkinButton8, &QPushButton::clicked, this, &Tsell::bsSkinButton8Click);
    connect(bsSkinButton9, &QPushButton::clicked, this, &Tsell::bsSkinButton9Click);
    connect(bsSkinButton10, &QPushButton::clicked, this, &Tsell::bsSkinButton10Click);
    connect(bsSkinButton11, &QPushButton::clicked, this, &Tsell::bsSkinButton11Click);
    for (QPushButton *b : {bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton5, bsSkinButton4, bsSkinButton11,
                           bsSkinButton8, bsSkinButton7, bsSkinButton9, bsSkinButton10})
        buttons->addWidget(b);

    pm2 = new QMenu(this);
    pm2->setObjectName(QStringLiteral("pm2"));
    const QList<std::pair<const char *, QString>> items{{"N6", QStringLiteral("税票格式")},
                                                        {"N7", QStringLiteral("普票格式")},
                                                        {"N8", QStringLiteral("数量格式")}};
    for (int i = 0; i < items.size(); ++i) {
        QAction *action = pm2->addAction(items[i].second);
        action->setObjectName(QLatin1String(items[i].first));
        connect(action, &QAction::triggered, this, [this, i] { print(i); });
    }
}

QString Tsell::cell(int col, int row) const
{
    return StringGrid1->cell(col, row);
}

int Tsell::lineCount() const
{
    return StringGrid1->lines().lineCount(StringGrid1->lines().keyTest());
}

PriceMode Tsell::priceMode() const
{
    return RadioButton2->isChecked() ? PriceMode::NetLed : PriceMode::GrossLed;
}

bool Tsell::holdsUnsavedChanges() const
{
    return m_changed || headerFromFields().isNew();
}

void Tsell::writeDialogLine(const QStringList &cells)
{
    const int row = std::max(1, m_targetRow);
    StringGrid1->changeLines([&](GridLines &lines) {
        while (row >= lines.rowCount())
            lines.appendRow();
        for (int col = Model; col <= StockRef; ++col)
            lines.setCell(col, row, cells.value(col));
    });
    m_targetRow = row + 1;
}

// ---- states ---------------------------------------------------------------

void Tsell::setState(State state)
{
    m_state = state;
    const bool editing = state == State::Editing;
    switch (state) {
    case State::Idle:
        setButtons({bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton9, bsSkinButton10},
                   {bsSkinButton5, bsSkinButton6, bsSkinButton7, bsSkinButton8, bsSkinButton11});
        break;
    case State::Editing:
        setButtons({bsSkinButton5, bsSkinButton6, bsSkinButton7, bsSkinButton9, bsSkinButton10},
                   {bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton8, bsSkinButton11});
        StringGrid1->setEnabled(true);
        break;
    case State::Saved:
        setButtons({bsSkinButton11, bsSkinButton8, bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton9,
                    bsSkinButton10},
                   {bsSkinButton5, bsSkinButton6, bsSkinButton7});
        break;
    case State::Loaded:
        // 备注信息 stays as it was.
        setButtons({bsSkinButton2, bsSkinButton11, bsSkinButton8, bsSkinButton3, bsSkinButton4, bsSkinButton9,
                    bsSkinButton10},
                   {bsSkinButton5, bsSkinButton6});
        StringGrid1->setEnabled(true);
        break;
    }
    for (QLineEdit *edit : {bsSkinEdit2, bsSkinEdit3, bsSkinEdit13, bsSkinEdit12})
        edit->setEnabled(editing);
    StringGrid1->setMode(editing ? StringGrid::Mode::Edit : StringGrid::Mode::View);
    StringGrid1->setSelectionBehavior(editing ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    StringGrid1->setPopupEnabled(editing);
    // A saved bill is locked until 编辑.
    StringGrid1->setF8Enabled(editing || state == State::Loaded);
}

void Tsell::priceModeChanged()
{
    for (int col : {CostPrice, NetAmount, GrossAmount, Profit, Tax})
        StringGrid1->setColumnReadOnly(col, true);
    const bool grossLed = priceMode() == PriceMode::GrossLed;
    StringGrid1->setColumnReadOnly(NetPrice, grossLed);
    StringGrid1->setColumnReadOnly(GrossPrice, !grossLed);
    showTotals();
}

void Tsell::clearLinesAndParty()
{
    Quietly quiet(m_quiet);
    StringGrid1->changeLines([](GridLines &lines) { lines.clearLines(); });
    for (QLineEdit *edit : {bsSkinEdit1, bsSkinEdit2, bsSkinEdit4, bsSkinEdit6, bsSkinEdit7, bsSkinEdit8, bsSkinEdit9,
                            bsSkinEdit10, bsSkinEdit11})
        edit->clear();
}

void Tsell::linesChanged()
{
    if (m_quiet == 0)
        m_changed = true;
    showTotals();
}

void Tsell::showTotals()
{
    const Totals totals = totalsOf(StringGrid1->lines(), priceMode());
    bsSkinStdLabel9->setText(totals.quantity);
    bsSkinStdLabel10->setText(totals.amount);
}

int Tsell::compactLines(const GridLines::RowTest &test)
{
    {
        // Only closes gaps: the lines and their order stay what the user made.
        Quietly quiet(m_quiet);
        StringGrid1->changeLines([&](GridLines &lines) { lines.compact(test); });
    }
    return StringGrid1->lines().lineCount(test);
}

// ---- buttons --------------------------------------------------------------

void Tsell::bsSkinButton2Click()
{
    Panel1->hide();
    clearLinesAndParty();
    {
        Quietly quiet(m_quiet);
        bsSkinEdit12->setText(QStringLiteral("税票"));
        bsSkinEdit1->setText(SellHeader::newBillText());
    }
    m_saleTaxRate = 17;
    m_saleRemark.clear();
    m_targetRow = 1;
    m_saved = false;
    m_changed = false;
    bsSkinMaskEdit1->setEnabled(true);
    setState(State::Editing);
}

void Tsell::bsSkinButton3Click()
{
    setState(State::Editing);
}

void Tsell::bsSkinButton4Click()
{
    if (!StringGrid1->lines().holdsLine(1)) {
        msgbox::info(this, kSystemInfo, QStringLiteral("请保存后在删除! "));
        return;
    }
    if (!msgbox::question(this, QStringLiteral("提示"), QStringLiteral("确认要删除记录吗？"), msgbox::Icon::Information))
        return;
    const DocumentOutcome outcome = SellDraft(m_db).remove(bsSkinEdit1->text());
    showOutcome(this, outcome);
    if (!outcome.ok)
        return;
    clearLinesAndParty();
    {
        Quietly quiet(m_quiet);
        bsSkinEdit12->clear();
    }
    m_saved = true;
    m_changed = false;
    setState(State::Idle);
}

void Tsell::bsSkinButton5Click()
{
    saveDraft(SaveStep::SaveButton);
}

void Tsell::bsSkinButton6Click()
{
    if (!msgbox::question(this, QStringLiteral("提示"), QStringLiteral("确认要放弃记录吗？"), msgbox::Icon::Information))
        return;
    clearLinesAndParty();
    {
        Quietly quiet(m_quiet);
        bsSkinEdit12->clear();
    }
    m_saleRemark.clear();
    m_saved = true;
    m_changed = false;
    setState(State::Idle);
}

void Tsell::bsSkinButton7Click()
{
    const std::optional<QString> remark = Tsell_mark::edit(m_saleRemark, this);
    if (remark && *remark != m_saleRemark) {
        m_saleRemark = *remark;
        m_changed = true;
    }
}

void Tsell::bsSkinButton8Click()
{
    pm2->popup(bsSkinButton8->mapToGlobal(bsSkinButton8->rect().bottomLeft()));
}

bool Tsell::checkBeforePrintOrPost()
{
    if (bsSkinEdit2->text().trimmed().isEmpty() || bsSkinEdit3->text().trimmed().isEmpty()) {
        msgbox::info(this, kSystemInfo, SellPosting::incompleteText());
        return false;
    }
    if (!StringGrid1->lines().holdsLine(1)) {
        msgbox::info(this, kSystemInfo, kNoLines);
        return false;
    }
    return true;
}

void Tsell::print(int layout)
{
    if (!checkBeforePrintOrPost())
        return;
    report::ReportData data;
    try {
        data = SellPrint::read(m_db, bsSkinEdit1->text());
    } catch (const DbError &e) {
        msgbox::error(this, e.text());
        return;
    }
    if (data.rows.isEmpty()) {
        // Posted or deleted at another workstation: nothing left to print.
        msgbox::info(this, kSystemInfo, SellDraft::missingText());
        return;
    }
    SellPrint(SellPrint::Layout(layout), data).preview(this);
}

void Tsell::bsSkinButton9Click()
{
    entries::openWindow(QStringLiteral("Tindex"), entries::OpenMode::Modal, this);
}

void Tsell::bsSkinButton10Click()
{
    close();
}

void Tsell::closeEvent(QCloseEvent *event)
{
    if ((!m_saved || m_changed)
        && !msgbox::question(this, QStringLiteral("确认"), QStringLiteral("你确认不保存记录吗？"),
                             msgbox::Icon::Information)) {
        event->ignore();
        return;
    }
    m_saved = false;
    event->accept();
}

void Tsell::bsSkinButton11Click()
{
    compactLines(StringGrid1->lines().keyTest());
    if (!checkBeforePrintOrPost())
        return;
    // The posting takes the saved draft: what the window shows is saved first.
    if (holdsUnsavedChanges() && !saveDraft(SaveStep::BeforePosting))
        return;
    const QString sellid = bsSkinEdit1->text();
    SellPosting posting(m_db);
    // A bill the posting would refuse is refused before anyone is asked.
    const DocumentOutcome refusal = posting.check(sellid);
    if (!refusal.ok) {
        showOutcome(this, refusal);
        return;
    }
    if (!msgbox::question(this, SellPosting::questionTitle(), SellPosting::questionText(), msgbox::Icon::Information))
        return;
    Panel1->show();
    Panel1->repaint();
    const DocumentOutcome outcome = posting.post(sellid);
    Panel1->hide();
    showOutcome(this, outcome);
    if (!outcome.ok)
        return;
    clearLinesAndParty();
    m_saved = true;
    m_changed = false;
    setState(State::Idle);
}

// ---- save -----------------------------------------------------------------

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

bool Tsell::readLines(int count, QList<SellLine> &lines)
{
    for (int row = 1; row <= count; ++row) {
        try {
            lines << SellLine::fromCells(rowCells(StringGrid1->lines(), row));
        } catch (const InvalidCell &e) {
            msgbox::error(this, e.message());
            StringGrid1->setCurrentCell(e.column(), row);
            return false;
        }
    }
    return true;
}

void Tsell::writeLines(const QList<SellLine> &lines, int minimumRows)
{
    Quietly quiet(m_quiet);
    const int count = int(lines.size());
    StringGrid1->changeLines([&](GridLines &grid) {
        grid.clearLines();
        if (minimumRows > 0)
            grid.setRowCount(std::max(minimumRows, count + 1));
        while (grid.rowCount() <= count)
            grid.appendRow();
        for (int i = 0; i < count; ++i) {
            const QStringList cells = lines[i].savedCells();
            for (int col = Model; col <= StockRef; ++col)
                grid.setCell(col, i + 1, cells.value(col));
        }
    });
}

bool Tsell::saveDraft(SaveStep step)
{
    StringGrid1->setFocus();
    const GridLines::RowTest complete = completeLine();
    const int count = compactLines(complete);
    const SellHeader header = headerFromFields();
    QList<SellLine> lines;
    if (!readLines(count, lines))
        return false;
    const DocumentOutcome refusal = SellDraft::refusal(header, lines);
    if (!refusal.ok) {
        showOutcome(this, refusal);
        return false;
    }
    // A line the save would leave out is refused, never dropped.
    const QList<int> incomplete = StringGrid1->lines().droppedRows(complete);
    if (!incomplete.isEmpty()) {
        msgbox::plain(this, QStringLiteral("请把信息填写完整,才能进行保存。"));
        if (m_state != State::Editing)
            setState(State::Editing);
        StringGrid1->setFocus();
        StringGrid1->setCurrentCell(Model, incomplete.first());
        return false;
    }
    if (step == SaveStep::SaveButton
        && !msgbox::question(this, SellDraft::questionTitle(), SellDraft::question(), msgbox::Icon::Information))
        return false;

    Panel1->show();
    Panel1->repaint();
    const SellDraftSaveResult result = SellDraft(m_db).save(header, lines);
    Panel1->hide();
    if (!result.outcome.ok) {
        showOutcome(this, result.outcome);
        return false;
    }
    {
        Quietly quiet(m_quiet);
        bsSkinEdit1->setText(result.sellid);
        writeLines(result.lines, 0);
    }
    m_saved = true;
    m_changed = false;
    setState(State::Saved);
    if (step == SaveStep::SaveButton)
        showOutcome(this, result.outcome);
    return true;
}

// ---- pickers and grid -----------------------------------------------------

void Tsell::bsSkinEdit1DblClick()
{
    Tsell_select2 picker(m_db, this);
    modal::exec(picker);
    // 退出 leaves the window as it was.
    if (!picker.hasPick())
        return;
    loadDraft(picker);
}

void Tsell::loadDraft(const Tsell_select2 &picker)
{
    const SellDraftContent &draft = picker.pickedDraft();
    {
        Quietly quiet(m_quiet);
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
        writeLines(draft.lines, 50);
    }
    m_saleRemark = draft.header.remark;
    // The bill is shown, saved again and posted at the rate it was saved with.
    if (draft.rateRestored)
        m_saleTaxRate = draft.header.taxRate;
    m_saved = true;
    m_changed = false;
    bsSkinMaskEdit1->setEnabled(true);
    setState(State::Loaded);
}

void Tsell::bsSkinEdit2DblClick()
{
    const std::optional<PickedCustomer> picked = Tclient_select::pick(m_db, this);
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
    const std::optional<PickedInvoiceType> picked = TFtype::pick(m_db, this);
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

void Tsell::cellSelected(int col, int row)
{
    if (col == Model)
        m_targetRow = row;
}

void Tsell::pickRequested(int col, int row)
{
    if (col == Model) {
        if (StringGrid1->lines().holdsLine(row)
            && !msgbox::question(this, QStringLiteral("警告！"), QStringLiteral("该行已有数据，是否替换？"),
                                 msgbox::Icon::Question))
            return;
        m_targetRow = row;
        openLookup();
        return;
    }
    std::optional<QString> picked;
    switch (col) {
    case Depot: picked = Tdepot::pick(m_db, this); break;
    case Unit: picked = TFunit::pick(m_db, this); break;
    case Class: picked = TFclass::pick(m_db, this); break;
    default: break;
    }
    if (picked)
        StringGrid1->setCell(col, row, picked->trimmed());
}

void Tsell::openLookup()
{
    Tstoragedetail2 lookup(*this, m_db);
    modal::exec(lookup);
}

bool Tsell::eventFilter(QObject *watched, QEvent *event)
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
        if (watched == bsSkinEdit12) {
            bsSkinEdit12DblClick();
            return true;
        }
        if (watched == bsSkinEdit13) {
            bsSkinEdit13DblClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
