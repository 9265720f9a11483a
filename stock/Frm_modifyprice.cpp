/*
 * Finds lots by one of three search items, lets four prices be typed into a grid and saves them
 * after a check and a question. m_lots and the grid run in parallel: the lot at index i stands in
 * row i + 1, and showLots replaces both together. Typing changes the grid alone, so
 * readTypedPrices has to copy it back before anything uses the prices in m_lots. setState switches
 * the buttons and the grid between looking and editing.
 */
#include "Frm_modifyprice.h"

#include "DocumentWindowParts.h"
#include "MessageService.h"
#include "OutcomeMessage.h"
#include "PickList.h"
#include "StringGrid.h"
#include "Tdm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("系统信息");
const QString kConfirm = QStringLiteral("确认");

// Titles and widths are listed in the order of Tmodifyprice::Column, ten of each, and have to
// change together with that enum.
StringGrid::Setup gridSetup()
{
    StringGrid::Setup s;
    s.titles = {QStringLiteral("序号"),   QStringLiteral("型号"),   QStringLiteral("品牌"),   QStringLiteral("库存数量"),
                QStringLiteral("进货价"), QStringLiteral("零售价"), QStringLiteral("批发价"), QStringLiteral("最低价"),
                QStringLiteral("进货单号"), QStringLiteral("进货日期")};
    s.widths = {40, 120, 80, 70, 70, 70, 70, 70, 130, 90};
    s.spareWidth = 5;
    s.rowCount = 50;
    s.popupItems.clear();
    return s;
}

// The cells follow the order of Tmodifyprice::Column, since readTypedPrices later fetches the
// prices by those column numbers. The first cell is empty because column No is hidden.
QStringList cellsOf(const ListedLot &lot)
{
    return {QString(),     lot.model,    lot.company, lot.quantity, lot.pricecost,
            lot.retail,    lot.job,      lot.minprice, lot.stockid, lot.stocktime};
}

} // namespace

Tmodifyprice::Tmodifyprice(QWidget *parent)
    : Tmodifyprice(dm->Database1, parent)
{
}

Tmodifyprice::Tmodifyprice(Database &db, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_repricing(db)
{
    setObjectName(QStringLiteral("modifyprice"));
    setWindowTitle(QStringLiteral("调价"));
    // An accepted close deletes the window, so it has to be created with new and not be used after
    // closing.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *box = new QGroupBox(QStringLiteral("请根据查询项目查询"), this);
    box->setObjectName(QStringLiteral("bsSkinGroupBox1"));
    auto *itemLabel = new QLabel(QStringLiteral("查询项目"), box);
    bsSkinComboBox1 = new QComboBox(box);
    bsSkinComboBox1->setObjectName(QStringLiteral("bsSkinComboBox1"));
    bsSkinComboBox1->addItems({QStringLiteral("型号"), QStringLiteral("品牌"), QStringLiteral("进货单号")});
    bsSkinComboBox1->setCurrentIndex(0);
    bsSkinComboBox1->setAccessibleName(itemLabel->text());
    itemLabel->setBuddy(bsSkinComboBox1);
    auto *textLabel = new QLabel(QStringLiteral("查询内容"), box);
    bsSkinEdit1 = docwindow::makeEdit(box, QStringLiteral("bsSkinEdit1"), textLabel);
    bsSkinButton1 = docwindow::makeButton(this, 1, QStringLiteral("查询"), &Tmodifyprice::bsSkinButton1Click);
    StringGrid1 = docwindow::makeLineGrid(gridSetup(), box);
    // The lots are the rows themselves: no line numbers, no popup, no F8.
    StringGrid1->setColumnHidden(No, true);
    StringGrid1->setPopupEnabled(false);
    StringGrid1->setF8Enabled(false);
    // With the enum's values, columns 1 to 3 and 8 to 9 are locked, and the four prices in columns
    // 4 to 7 stay open to typing.
    for (int col = Model; col < ColumnCount; ++col)
        StringGrid1->setColumnReadOnly(col, col < PriceCost || col > MinPrice);
    StringGrid1->setEnabled(false);
    docwindow::setGridEditable(StringGrid1, false);
    Panel1 = docwindow::makeBusyPanel(box);

    auto *search = new QHBoxLayout;
    search->addWidget(itemLabel);
    search->addWidget(bsSkinComboBox1);
    search->addWidget(textLabel);
    search->addWidget(bsSkinEdit1, 1);
    search->addWidget(bsSkinButton1);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(search);
    boxLayout->addWidget(StringGrid1, 1);
    boxLayout->addWidget(Panel1);

    bsSkinButton2 = docwindow::makeButton(this, 2, QStringLiteral("批量处理")); // carries no action
    bsSkinButton3 = docwindow::makeButton(this, 3, QStringLiteral("编辑"), &Tmodifyprice::bsSkinButton3Click);
    bsSkinButton4 = docwindow::makeButton(this, 4, QStringLiteral("保存"), &Tmodifyprice::bsSkinButton4Click);
    bsSkinButton5 = docwindow::makeButton(this, 5, QStringLiteral("放弃"), &Tmodifyprice::bsSkinButton5Click);
    bsSkinButton6 = docwindow::makeButton(this, 6, QStringLiteral("删除"), &Tmodifyprice::bsSkinButton6Click);
    bsSkinButton7 = docwindow::makeButton(this, 7, QStringLiteral("退出"));
    connect(bsSkinButton7, &QPushButton::clicked, this, &QWidget::close);
    QHBoxLayout *buttons = docwindow::buttonRow(
        {bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton5, bsSkinButton6, bsSkinButton7});
    buttons->insertStretch(0);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addLayout(buttons);
    resize(880, 520);

    // Buttons take the focus away from the grid, so the row is remembered here for the delete
    // button to use later.
    connect(StringGrid1, &StringGrid::cellSelected, this, [this](int, int row) { m_selectedRow = row; });
    setState(State::Opened);
}

// Opened and Done give the same controls; just Editing differs. The grid is enabled on entering
// Editing and is not disabled again on leaving, so a saved list can still be scrolled and selected
// but not typed into.
void Tmodifyprice::setState(State state)
{
    const bool editing = state == State::Editing;
    docwindow::setButtons({bsSkinButton1, bsSkinButton6, bsSkinButton7}, {});
    docwindow::setEnabled({bsSkinButton2, bsSkinButton4, bsSkinButton5}, editing);
    bsSkinButton3->setEnabled(!editing);
    if (editing)
        StringGrid1->setEnabled(true);
    docwindow::setGridEditable(StringGrid1, editing);
}

void Tmodifyprice::bsSkinButton1Click()
{
    static const LotRepricing::Search items[] = {LotRepricing::Search::Model, LotRepricing::Search::Brand,
                                                 LotRepricing::Search::StockId};
    // The index picks from items, which must keep the order of the combo box entries. With nothing
    // selected the index is -1, which the clamp turns into 0, the model search.
    const int item = std::clamp(bsSkinComboBox1->currentIndex(), 0, 2);
    // The old lots go before the read, so a failed or empty search leaves an empty list and not
    // the previous result.
    clearLots();
    StringGrid1->setEnabled(true);
    QList<ListedLot> lots;
    if (!picklist::read(this, Panel1, [&] { lots = m_repricing.search(items[item], bsSkinEdit1->text()); }))
        return;
    if (lots.isEmpty()) {
        msgbox::info(this, kTitle, QStringLiteral("没有找到相应的记录! "), msgbox::Icon::Information);
        return;
    }
    showLots(lots);
}

void Tmodifyprice::bsSkinButton3Click()
{
    setState(State::Editing);
}

void Tmodifyprice::bsSkinButton4Click()
{
    // The check and the save both work on m_lots, so the typed text has to be copied there first.
    readTypedPrices();
    if (m_lots.isEmpty()) {
        msgbox::info(this, kTitle, QStringLiteral("请填写信息，然后在保存! "));
        return;
    }
    // Every price is checked before the question; a bad one is shown, not saved.
    LotRepricing::PriceCell at;
    if (const DocumentOutcome refused = LotRepricing::refusal(m_lots, &at); !refused.ok) {
        showOutcome(this, refused);
        // The refusal counts lots and prices from 0, while grid row 0 holds the titles. Lot 2 with
        // price 1 leads to row 3 and column 4 + 1 = 5, the retail price.
        StringGrid1->setCurrentCell(PriceCost + int(at.price), at.lot + 1);
        StringGrid1->setFocus();
        return;
    }
    if (!msgbox::question(this, kConfirm, QStringLiteral("你确认要调价吗？")))
        return;
    // The inner block ends the busy display before the outcome message opens. A failed save skips
    // the state change, so the typed prices stay editable for another try.
    DocumentOutcome outcome;
    {
        docwindow::Busy busy(Panel1);
        outcome = m_repricing.save(m_lots);
    }
    showOutcome(this, outcome);
    if (outcome.ok)
        setState(State::Done);
}

void Tmodifyprice::bsSkinButton5Click()
{
    if (!msgbox::question(this, kConfirm, QStringLiteral("你确认不保存记录吗？")))
        return;
    clearLots();
    bsSkinEdit1->clear();
    setState(State::Done);
}

void Tmodifyprice::bsSkinButton6Click()
{
    // Rows count from 1, so the title row and the blank rows below the last lot are turned away.
    // With three lots, rows 1 to 3 pass, and row 3 removes index 2.
    const int row = m_selectedRow;
    if (row < 1 || row > m_lots.size())
        return;
    if (!msgbox::question(this, kConfirm, QStringLiteral("确认要删除记录吗？")))
        return;
    // Only the list loses the row; the lot keeps its prices.
    readTypedPrices();
    // showLots rewrites the whole grid from the list it is given, so prices typed into the other
    // rows survive because they were read back before this copy.
    QList<ListedLot> lots = m_lots;
    lots.removeAt(row - 1);
    showLots(lots);
}

// Ignoring the event keeps the window open, and so also keeps it from being deleted on close. The
// question comes in every state, not just while editing.
void Tmodifyprice::closeEvent(QCloseEvent *event)
{
    if (!msgbox::question(this, kConfirm, QStringLiteral("你确认要退出吗？"))) {
        event->ignore();
        return;
    }
    event->accept();
}

void Tmodifyprice::showLots(const QList<ListedLot> &lots)
{
    m_lots = lots;
    StringGrid1->changeLines([&lots](GridLines &lines) {
        lines.clearLines();
        // The count includes the title row and never falls below 50: 10 lots give 50 rows, 60 lots
        // give 61.
        lines.setRowCount(std::max(50, int(lots.size()) + 1));
        for (int i = 0; i < lots.size(); ++i)
            lines.writeRow(i + 1, cellsOf(lots.at(i)));
    });
}

void Tmodifyprice::clearLots()
{
    showLots({});
}

// The loop runs over the lots and not the grid rows, so text in rows below the last lot is
// ignored. Values are trimmed but stay text; LotRepricing::refusal judges them afterwards.
void Tmodifyprice::readTypedPrices()
{
    for (int i = 0; i < m_lots.size(); ++i) {
        ListedLot &lot = m_lots[i];
        lot.pricecost = StringGrid1->cell(PriceCost, i + 1).trimmed();
        lot.retail = StringGrid1->cell(Retail, i + 1).trimmed();
        lot.job = StringGrid1->cell(Job, i + 1).trimmed();
        lot.minprice = StringGrid1->cell(MinPrice, i + 1).trimmed();
    }
}
