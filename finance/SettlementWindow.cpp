/*
 * Runs a window in which a document's open lines are loaded into a grid, amounts are entered
 * against them and the whole is handed to Settlement. A pick fills m_lines and the grid together,
 * and from then on the handlers translate between grid row i and m_lines[i - 1]. A typed amount
 * goes through amountTyped(), which sets the mark and remembers the row, and is checked when the
 * selection moves away. On execution request() gathers fields and amounts, refusal() screens them,
 * and a confirmed request is executed. Each change of phase must end in setState(), because
 * buttons and grid access derive from it.
 */
#include "SettlementWindow.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "Frm_payment.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "NumberFormat.h"
#include "OpenDocumentPicker.h"
#include "OutcomeMessage.h"
#include "StringGrid.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace settlementgrid;
using docwindow::makeButton;
using docwindow::makeEdit;

namespace {

// Stands in the number field until a successful execution replaces it with the number from the
// result.
QString newReceiptText()
{
    return QStringLiteral("新增单据");
}

} // namespace

SettlementWindow::SettlementWindow(Database &db, const Setup &setup, QWidget *parent)
    : QWidget(parent, docwindow::windowFlags())
    , m_db(db)
    , m_setup(setup)
    , m_day(QDate::currentDate())
{
    buildWindow();
    // Has to follow buildWindow(), because setState() works on the buttons and the grid created
    // there.
    setState(State::Opened);
}

void SettlementWindow::buildWindow()
{
    QGroupBox *header = docwindow::makeHeaderBox(this);
    auto *fields = new QGridLayout(header);
    auto *numberLabel = new QLabel(QStringLiteral("单据编号"), header);
    bsSkinEdit1 = makeEdit(header, QStringLiteral("bsSkinEdit1"), numberLabel);
    auto *partyLabel = new QLabel(m_setup.partyLabel, header);
    bsSkinEdit2 = makeEdit(header, QStringLiteral("bsSkinEdit2"), partyLabel);
    auto *methodLabel = new QLabel(QStringLiteral("付款方式"), header);
    bsSkinEdit3 = makeEdit(header, QStringLiteral("bsSkinEdit3"), methodLabel);
    // The party is the document's; number and method come from their pickers.
    for (QLineEdit *e : {bsSkinEdit1, bsSkinEdit2, bsSkinEdit3})
        e->setReadOnly(true);
    docwindow::onDoubleClick(bsSkinEdit2, [this] { bsSkinEdit2DblClick(); });
    docwindow::onDoubleClick(bsSkinEdit3, [this] { bsSkinEdit3DblClick(); });
    fields->addWidget(numberLabel, 0, 0);
    fields->addWidget(bsSkinEdit1, 0, 1);
    fields->addWidget(partyLabel, 0, 2);
    fields->addWidget(bsSkinEdit2, 0, 3);
    fields->addWidget(methodLabel, 0, 4);
    fields->addWidget(bsSkinEdit3, 0, 5);

    StringGrid1 = docwindow::makeLineGrid(settlementgrid::setup(m_setup.grid), this);
    // Starts at column 1, so column 0 keeps what makeLineGrid() gave it. Amount and Remark are the
    // only columns opened for typing; the mark is written by code.
    for (int col = 1; col < m_setup.grid.titles.size(); ++col)
        StringGrid1->setColumnReadOnly(col, col != Amount && col != Remark);
    StringGrid1->setPopupEnabled(false);
    StringGrid1->setF8Enabled(false);
    connect(StringGrid1, &StringGrid::cellSelected, this, &SettlementWindow::StringGrid1SelectCell);
    connect(StringGrid1, &StringGrid::pickRequested, this, &SettlementWindow::StringGrid1DblClick);
    // The mark depends on the amount alone, so an edit in another column needs no further work
    // here.
    connect(StringGrid1, &StringGrid::cellEdited, this, [this](int col, int row) {
        if (col == Amount)
            amountTyped(row);
    });
    connect(StringGrid1, &StringGrid::linesChanged, this, &SettlementWindow::showSums);

    QLabel *hint = docwindow::makeHint(QStringLiteral("操作说明：双击是否结清可结清该行！"), this);
    auto *totals = new QHBoxLayout;
    bsSkinStdLabel5 = docwindow::addTotal(totals, QStringLiteral("本次收款明细合计：       "),
                                          QStringLiteral("bsSkinStdLabel5"), QStringLiteral("000000000.00"), this);
    bsSkinStdLabel7 = docwindow::addTotal(totals, QStringLiteral("本次结清销售额合计：         "),
                                          QStringLiteral("bsSkinStdLabel7"), QStringLiteral("000000000.00"), this);
    totals->addStretch();
    Panel1 = docwindow::makeBusyPanel(this);

    bsSkinButton1 = makeButton(this, 1, QStringLiteral("新增"), &SettlementWindow::bsSkinButton1Click);
    bsSkinButton2 = makeButton(this, 2, QStringLiteral("放弃"), &SettlementWindow::bsSkinButton2Click);
    bsSkinButton3 = makeButton(this, 3, QStringLiteral("执行"), &SettlementWindow::bsSkinButton3Click);
    bsSkinButton4 = docwindow::makeButton(this, 4, QStringLiteral("其它信息"));
    bsSkinButton5 = docwindow::makeButton(this, 5, QStringLiteral("打印"));
    bsSkinButton7 = docwindow::makeButton(this, 7, m_setup.button7Caption);
    // bsSkinButton7Click() is pure virtual and the derived window does not exist yet while this
    // constructor runs; the lambda puts the call off until a click.
    connect(bsSkinButton7, &QPushButton::clicked, this, [this] { bsSkinButton7Click(); });
    bsSkinButton8 = makeButton(this, 8, QStringLiteral("退出"), &SettlementWindow::bsSkinButton8Click);
    QHBoxLayout *buttons = docwindow::buttonRow(
        {bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton5, bsSkinButton7, bsSkinButton8});
    docwindow::layOut(this, header, StringGrid1, hint, totals, Panel1, buttons);
}

// ---- states ---------------------------------------------------------------

void SettlementWindow::setState(State state)
{
    m_state = state;
    const bool editing = state == State::Editing;
    // 其它信息 and 打印 have nothing to show for a receipt or payment.
    docwindow::setButtons({}, {bsSkinButton4, bsSkinButton5});
    if (editing)
        docwindow::setButtons({bsSkinButton2, bsSkinButton3}, {bsSkinButton1});
    else
        docwindow::setButtons({bsSkinButton1}, {bsSkinButton2, bsSkinButton3});
    // The grid has three levels of access: disabled once abandoned, enabled but not editable in
    // Opened and Executed so that lines can still be looked at, and open for typing in Editing.
    StringGrid1->setEnabled(state != State::Abandoned);
    docwindow::setGridEditable(StringGrid1, editing);
}

QString SettlementWindow::cell(int col, int row) const
{
    return StringGrid1->cell(col, row);
}

// Drops cells, lines, the pending check, the current document and the header texts together, so
// that nothing of the former document reaches the next one. The state is left alone; each caller
// follows up with setState().
void SettlementWindow::clearReceipt()
{
    StringGrid1->changeLines([](GridLines &lines) { lines.clearLines(); });
    m_lines.clear();
    m_uncheckedRow = 0;
    m_currentDocument.clear();
    for (QLineEdit *e : {bsSkinEdit1, bsSkinEdit2, bsSkinEdit3})
        e->clear();
    // The totals are computed anew after m_lines is emptied, since lineCount() still gave the old
    // count while the grid was being cleared.
    showSums();
}

void SettlementWindow::showSums()
{
    // The grid has more rows than there are lines, at least 100 after a load, so the count tells
    // sumsOf() where the lines end.
    const Sums sums = sumsOf(StringGrid1->lines(), lineCount());
    bsSkinStdLabel5->setText(sums.amounts);
    bsSkinStdLabel7->setText(sums.settled);
}

// ---- buttons --------------------------------------------------------------

void SettlementWindow::bsSkinButton1Click()
{
    clearReceipt();
    bsSkinEdit1->setText(newReceiptText());
    setState(State::Editing);
}

void SettlementWindow::bsSkinButton2Click()
{
    clearReceipt();
    setState(State::Abandoned);
}

// Pairs line i with the Amount cell of grid row i + 1, so three lines read rows 1 to 3. The
// amounts go out as the text in the cells, which leaves judging them to Settlement.
SettlementRequest SettlementWindow::request() const
{
    SettlementRequest r;
    r.party = bsSkinEdit2->text().trimmed();
    r.method = bsSkinEdit3->text().trimmed();
    r.day = m_day;
    r.user = CurrentUserName;
    for (int i = 0; i < m_lines.size(); ++i)
        r.lines.append({m_lines.at(i), cell(Amount, i + 1)});
    return r;
}

void SettlementWindow::bsSkinButton3Click()
{
    // This one snapshot is checked, confirmed and executed, so the values executed are the ones
    // that passed refusal().
    const SettlementRequest r = request();
    int badLine = -1;
    const DocumentOutcome refused = Settlement::refusal(r, &badLine);
    if (!refused.ok) {
        // Cleared before the message and the move below, or StringGrid1SelectCell() could find the
        // row still pending and complain about the same amount a second time.
        m_uncheckedRow = 0;
        showOutcome(this, refused);
        // badLine counts from 0 and stays -1 when the refusal concerns no particular line; a
        // badLine of 2 puts the cursor in grid row 3.
        if (badLine >= 0)
            StringGrid1->setCurrentCell(Amount, badLine + 1);
        return;
    }
    if (!msgbox::question(this, Settlement::questionTitle(), Settlement::questionText(), msgbox::Icon::Information))
        return;
    SettlementResult result;
    {
        // Busy lives in this block alone, so it is gone before the outcome is shown.
        docwindow::Busy busy(Panel1);
        result = Settlement(m_db, m_setup.side).execute(r);
    }
    // After a failure the window stays in Editing with the typed amounts intact, so the user can
    // correct and try again. After a success the change to Executed takes the execute button away,
    // which prevents a second run of the same request.
    if (result.outcome.ok) {
        bsSkinEdit1->setText(result.number);
        setState(State::Executed);
    }
    showOutcome(this, result.outcome);
}

void SettlementWindow::bsSkinButton8Click()
{
    close();
}

// The exit button arrives here too, through close(). Only Editing holds unsaved input, so the
// other states close without a question; a "no" ignores the event and the window stays open.
void SettlementWindow::closeEvent(QCloseEvent *event)
{
    if (m_state == State::Editing
        && !msgbox::question(this, QStringLiteral("确认"), QStringLiteral("你确认不保存记录吗？"),
                             msgbox::Icon::Information)) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- pickers and grid -----------------------------------------------------

void SettlementWindow::bsSkinEdit2DblClick()
{
    std::unique_ptr<OpenDocumentPicker> picker = makePicker();
    modal::exec(*picker);
    // Left without a pick: the window stays as it was.
    if (!picker->hasPick())
        return;
    loadDocument(*picker);
}

void SettlementWindow::loadDocument(const OpenDocumentPicker &picker)
{
    // Must come first, because it empties m_lines and the very fields filled below. Amounts typed
    // for the former document go with it.
    clearReceipt();
    // Filled before the grid, so that totals computed on a grid change already use the new line
    // count.
    m_lines = picker.pickedLines();
    bsSkinEdit1->setText(newReceiptText());
    bsSkinEdit2->setText(picker.pickedParty());
    m_currentDocument = picker.pickedDocument();
    const int count = lineCount();
    StringGrid1->changeLines([&](GridLines &lines) {
        // Row 0 holds no line, hence one row more than the count: 3 lines give 100 rows, 150 lines
        // give 151.
        lines.setRowCount(std::max(100, count + 1));
        for (int i = 0; i < count; ++i)
            lines.writeRow(i + 1, cellsOf(m_lines.at(i), m_setup.side.hasProfit));
    });
    // A document can be loaded from any state, even after an abandon that disabled the grid, so
    // the grid is opened again before the cursor is put on the first amount.
    setState(State::Editing);
    StringGrid1->setCurrentCell(Amount, 1);
}

void SettlementWindow::bsSkinEdit3DblClick()
{
    // Without a choice the optional is empty and the method shown before stays.
    if (const std::optional<QString> method = Tpayment::pick(m_db, this))
        bsSkinEdit3->setText(*method);
}

void SettlementWindow::StringGrid1SelectCell(int col, int row)
{
    // With row 2 pending, moving to its Remark or to Amount in row 3 triggers the check, while
    // selecting Amount in row 2 again does not.
    if (m_uncheckedRow > 0 && !(col == Amount && row == m_uncheckedRow))
        checkAmountLeft(m_uncheckedRow);
    // Other columns and the blank rows below the lines leave the last current document in place.
    if (row >= 1 && row <= lineCount() && col >= DocNo && col <= Already)
        m_currentDocument = cell(DocNo, row);
}

// A double-click on 是否结清 takes the row's whole open amount.
void SettlementWindow::StringGrid1DblClick(int col, int row)
{
    if (col != Settled || row < 1 || row > lineCount())
        return;
    // The amount is written first because amountTyped() reads it back from the cell; an open
    // amount of 1250.5 is entered as 1250.50.
    StringGrid1->setCell(Amount, row, numfmt::formatFixed(m_lines.at(row - 1).open(), 2));
    amountTyped(row);
    // amountTyped() has just marked the row as pending, but an amount taken from the line itself
    // needs no check on leaving.
    m_uncheckedRow = 0;
}

// Derives the mark from the cell's text and stays silent about bad input, which is left to
// checkAmountLeft(). Text that is no number, or an amount the line does not accept, empties the
// mark, so an earlier one cannot outlive its amount.
void SettlementWindow::amountTyped(int row)
{
    if (row < 1 || row > lineCount())
        return;
    const OpenLine &line = m_lines.at(row - 1);
    const QString text = cell(Amount, row);
    const std::optional<double> amount = Settlement::amountOf(text);
    const bool settles = amount && Settlement::amountAcceptable(line, text);
    StringGrid1->setCell(Settled, row, settles ? Settlement::markFor(line, *amount) : QString());
    m_uncheckedRow = row;
}

// Checked once, when the cell is left: one message, and back to the cell.
void SettlementWindow::checkAmountLeft(int row)
{
    // Reset before the message and the move back, both of which can lead into
    // StringGrid1SelectCell() again. As only amountTyped() sets it, a row is not complained about
    // here a second time until its amount is edited.
    m_uncheckedRow = 0;
    if (row < 1 || row > lineCount() || Settlement::amountAcceptable(m_lines.at(row - 1), cell(Amount, row)))
        return;
    msgbox::info(this, docwindow::systemInfoTitle(), Settlement::amountText(), msgbox::Icon::Information);
    StringGrid1->setCurrentCell(Amount, row);
}
