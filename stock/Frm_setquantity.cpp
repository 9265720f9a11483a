/*
 * Searches stock totals, shows them with their low and high limits in a grid, and saves the limits
 * typed there. A search fills m_rows and the grid together, with m_rows[i] shown in grid row i + 1
 * below the titles. Saving goes the other way: it copies m_rows, replaces the two limits with the
 * text of the matching grid row and passes the whole list to m_limits. That pairing by position is
 * what ties a typed limit to its stock total, so rows must not be sorted, inserted or removed in
 * one of the two alone. setListed switches the buttons and the grid between editing and viewing.
 */
#include "Frm_setquantity.h"

#include "MessageService.h"
#include "Sql.h"
#include "StringGrid.h"
#include "Tdm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("系统信息");

StringGrid::Setup gridSetup()
{
    StringGrid::Setup s;
    // Titles and widths follow the order of Tsetquantity::Column, nine of each; showRows writes
    // its cells in the same order.
    s.titles = {QStringLiteral("序号"), QStringLiteral("型号规格"), QStringLiteral("品牌"), QStringLiteral("单位"),
                QStringLiteral("包装"), QStringLiteral("库房"), QStringLiteral("库存数量"), QStringLiteral("最低数量"),
                QStringLiteral("最高数量")};
    s.widths = {40, 120, 80, 50, 60, 80, 70, 70, 70};
    s.spareWidth = 5;
    s.rowCount = 50;
    s.popupItems.clear();
    s.keyFilters = {{Tsetquantity::Low, StringGrid::KeyFilter::SignedDecimal},
                    {Tsetquantity::High, StringGrid::KeyFilter::SignedDecimal}};
    s.accessibleName = QStringLiteral("库存安全设置");
    return s;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

Tsetquantity::Tsetquantity(QWidget *parent)
    : Tsetquantity(dm->Database1, parent)
{
}

Tsetquantity::Tsetquantity(Database &db, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_limits(db)
{
    setObjectName(QStringLiteral("setquantity"));
    setWindowTitle(QStringLiteral("库存安全设置"));
    // The window deletes itself once a close is accepted, so it has to be created with new, and a
    // plain pointer to it must not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *box = new QGroupBox(QStringLiteral("请根据查询项目查询后编辑"), this);
    box->setObjectName(QStringLiteral("RzGroupBox1"));
    ComboBox1 = new QComboBox(box);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("品牌"), QStringLiteral("型号"), QStringLiteral("数量设置"),
                         QStringLiteral("修改设置")});
    // Index 2 is 数量设置, so a first search without touching the box looks for totals whose limits
    // are not set.
    ComboBox1->setCurrentIndex(2);
    ComboBox1->setAccessibleName(QStringLiteral("查询项目"));
    bsSkinEdit1 = new QLineEdit(box);
    bsSkinEdit1->setObjectName(QStringLiteral("bsSkinEdit1"));
    bsSkinEdit1->setAccessibleName(QStringLiteral("查询条件"));
    bsSkinButton1 = button("bsSkinButton1", QStringLiteral("确定"), box);
    StringGrid1 = new StringGrid(gridSetup(), box);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setEnabled(false);
    StringGrid1->setMode(StringGrid::Mode::View);
    StringGrid1->setF8Enabled(false);
    StringGrid1->setPopupEnabled(false);

    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("查询项目"), box));
    search->addWidget(ComboBox1);
    search->addWidget(new QLabel(QStringLiteral("查询条件"), box));
    search->addWidget(bsSkinEdit1, 1);
    search->addWidget(bsSkinButton1);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(search);
    boxLayout->addWidget(StringGrid1, 1);

    bsSkinButton4 = button("bsSkinButton4", QStringLiteral("编辑"), this);
    bsSkinButton6 = button("bsSkinButton6", QStringLiteral("执行"), this);
    bsSkinButton7 = button("bsSkinButton7", QStringLiteral("放弃"), this);
    bsSkinButton9 = button("bsSkinButton9", QStringLiteral("退出"), this);
    bsSkinButton6->setEnabled(false);
    bsSkinButton7->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {bsSkinButton4, bsSkinButton6, bsSkinButton7, bsSkinButton9})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addLayout(buttons);
    resize(760, 520);

    connect(bsSkinButton1, &QPushButton::clicked, this, &Tsetquantity::bsSkinButton1Click);
    connect(bsSkinButton4, &QPushButton::clicked, this, &Tsetquantity::bsSkinButton4Click);
    connect(bsSkinButton6, &QPushButton::clicked, this, &Tsetquantity::bsSkinButton6Click);
    connect(bsSkinButton7, &QPushButton::clicked, this, &Tsetquantity::bsSkinButton7Click);
    connect(bsSkinButton9, &QPushButton::clicked, this, &Tsetquantity::bsSkinButton9Click);
    // Only the limits are typed; the stock total's own columns stay as listed.
    for (int col = No; col <= Quantity; ++col)
        StringGrid1->setColumnReadOnly(col, true);
}

void Tsetquantity::bsSkinButton1Click()
{
    // Stands in the order of the ComboBox1 entries, since the box's index picks the search: index
    // 0 (品牌) gives Brand and index 3 (修改设置) gives Set.
    static const SafetyLimits::Search items[] = {SafetyLimits::Search::Brand, SafetyLimits::Search::Model,
                                                 SafetyLimits::Search::Unset, SafetyLimits::Search::Set};
    // currentIndex() is -1 when nothing is selected, which becomes 0 and so Brand; the std::min
    // below caps the index at the last of the four items.
    const int item = std::max(0, ComboBox1->currentIndex());
    // Cleared before the query, so that a search that fails or finds nothing leaves no earlier
    // rows behind for 执行 to save.
    clearGrid();
    StringGrid1->setEnabled(true);
    // Editing is switched on before the result is known; after an empty or failed search 执行 is
    // therefore enabled, and bsSkinButton6Click catches that by its check for no rows.
    setListed(true);
    m_saved = true;
    QList<StockLimitRow> rows;
    try {
        rows = m_limits.search(items[std::min(item, 3)], bsSkinEdit1->text());
    } catch (const DbError &) {
        msgbox::info(this, kTitle, SafetyLimits::failedText(), msgbox::Icon::Information);
        return;
    }
    if (rows.isEmpty()) {
        msgbox::info(this, kTitle, QStringLiteral("没有找到相应的记录! "), msgbox::Icon::Information);
        return;
    }
    showRows(rows);
}

// Loads nothing: it makes the grid editable and empties the search text, while rows already listed
// stay.
void Tsetquantity::bsSkinButton4Click()
{
    setListed(true);
    StringGrid1->setEnabled(true);
    bsSkinEdit1->clear();
}

void Tsetquantity::bsSkinButton6Click()
{
    if (!msgbox::question(this, QStringLiteral("提示"), QStringLiteral("确认要执行吗？")))
        return;
    QList<StockLimitRow> rows;
    for (int i = 0; i < m_rows.size(); ++i) {
        // Starts from the row as it was listed, so model, brand, depot and quantity come from
        // m_rows and not from the grid; just the two limits are read back. They are passed on as
        // trimmed text, without being checked here.
        StockLimitRow r = m_rows.at(i);
        r.low = StringGrid1->cell(Low, i + 1).trimmed();
        r.high = StringGrid1->cell(High, i + 1).trimmed();
        rows << r;
    }
    if (rows.isEmpty()) {
        msgbox::info(this, kTitle, QStringLiteral("请填写信息，然后在保存! "));
        return;
    }
    // Stays -1 unless save names a row. The index counts from 0 in the list, so 2 means the third
    // total and puts the cursor in grid row 3, in the Low column even if High was the one refused.
    int failed = -1;
    const DocumentOutcome outcome = m_limits.save(rows, &failed);
    if (!outcome.ok) {
        if (failed >= 0)
            StringGrid1->setCurrentCell(Low, failed + 1);
        msgbox::info(this, kTitle, outcome.text);
        // The grid and m_rows are left as they are, so the user can correct the limits and press
        // 执行 again.
        return;
    }
    msgbox::info(this, kTitle, outcome.text);
    clearGrid();
    bsSkinEdit1->clear();
    m_saved = true;
    setListed(false);
}

void Tsetquantity::bsSkinButton7Click()
{
    if (!msgbox::question(this, QStringLiteral("确认"), QStringLiteral("确认不保存记录吗？")))
        return;
    // Drops m_rows along with the cells, so the typed limits are gone; nothing is written to the
    // database.
    clearGrid();
    bsSkinEdit1->clear();
    m_saved = true;
    setListed(false);
}

void Tsetquantity::bsSkinButton9Click()
{
    close();
}

void Tsetquantity::closeEvent(QCloseEvent *event)
{
    if (!m_saved && !msgbox::question(this, QStringLiteral("确认"), QStringLiteral("你确认不保存记录吗？"))) {
        event->ignore();
        return;
    }
    m_saved = false;
    event->accept();
}

void Tsetquantity::showRows(const QList<StockLimitRow> &rows)
{
    m_rows = rows;
    StringGrid1->changeLines([&rows](GridLines &lines) {
        // Row 0 holds the titles, so n totals need n + 1 rows: 60 totals make the grid grow until
        // rowCount() is 61. Rows are added here but not taken away.
        while (lines.rowCount() < rows.size() + 1)
            lines.appendRow();
        for (int i = 0; i < rows.size(); ++i) {
            const StockLimitRow &r = rows.at(i);
            lines.writeRow(i + 1, {QString::number(i + 1), r.stock.model, r.stock.company, r.unit, r.pack,
                                   r.stock.depot, QString::number(r.quantity), r.low, r.high});
        }
    });
}

// Empties m_rows and the grid in one place, because the save pairs them by position.
void Tsetquantity::clearGrid()
{
    m_rows.clear();
    StringGrid1->changeLines([](GridLines &lines) {
        lines.clearLines();
    });
}

// Search and 编辑 stay enabled in both states; what changes is whether 执行 and 放弃 can be pressed and
// whether the grid takes typing.
void Tsetquantity::setListed(bool listed)
{
    bsSkinButton1->setEnabled(true);
    bsSkinButton4->setEnabled(true);
    bsSkinButton6->setEnabled(listed);
    bsSkinButton7->setEnabled(listed);
    StringGrid1->setMode(listed ? StringGrid::Mode::Edit : StringGrid::Mode::View);
}
