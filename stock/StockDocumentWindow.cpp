/*
 * Runs the editing cycle the stock windows share: a document is started or picked, edited, saved
 * as a draft, then posted, printed or deleted. The buttons act through setState(), which decides
 * what can be used, while the document's own data is read and stored by the virtual methods of the
 * derived window. Changes the program makes itself run under a Quietly guard so that they do not
 * count as the user's edits. A derived window calls buildFrame() before start(), because start()
 * already switches the buttons, fields and grid.
 */
#include "StockDocumentWindow.h"

#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "DocumentHistory.h"
#include "MessageService.h"
#include "NumberFormat.h"
#include "Sql.h"
#include "StockDocumentPrint.h"
#include "StringGrid.h"
#include "report/ReportDesigner.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using docwindow::makeButton;
using docwindow::setButtons;
using Quietly = docwindow::UnsavedChanges::Quiet;

// Only a reference to the kind is kept, so the kind must outlive the window. The frame is not
// built here, because it calls virtual methods that the derived class implements.
StockDocumentWindow::StockDocumentWindow(const StockDocumentKind &kind, Database &db, QWidget *parent)
    : DocumentWindow(db, parent)
    , m_kind(kind)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
}

QString StockDocumentWindow::number() const
{
    return bsSkinEdit1->text().trimmed();
}

bool StockDocumentWindow::holdsUnsavedChanges() const
{
    // A new document counts as unsaved even when nothing was typed, because its number edit still
    // holds the placeholder text.
    return m_changes.any() || StockDocumentKind::isNew(number());
}

void StockDocumentWindow::writeLine(const QStringList &cells)
{
    // Rows below 1 are raised to 1, and the target then moves on so that repeated calls fill
    // consecutive rows: from target 0 the first call writes row 1 and the next writes row 2.
    const int row = std::max(1, m_targetRow);
    StringGrid1->writeLine(row, cells);
    m_targetRow = row + 1;
}

void StockDocumentWindow::buildFrame(const StringGrid::Setup &gridSetup, int quantityColumn)
{
    // Set before the grid's signals are connected, because showTotal() sums this column.
    m_quantityColumn = quantityColumn;
    QGroupBox *header = docwindow::makeHeaderBox(this);
    header->setObjectName(QStringLiteral("RzGroupBox1"));
    auto *fields = new QGridLayout(header);
    auto *numberLabel = new QLabel(QStringLiteral("单据编号"), header);
    bsSkinEdit1 = docwindow::makeEdit(header, QStringLiteral("bsSkinEdit1"), numberLabel);
    bsSkinEdit1->setReadOnly(true); // issued by the save, or brought by the draft picker
    docwindow::onDoubleClick(bsSkinEdit1, [this] { bsSkinEdit1DblClick(); });
    fields->addWidget(numberLabel, 0, 0);
    fields->addWidget(bsSkinEdit1, 0, 1);
    addHeaderFields(fields);

    StringGrid1 = docwindow::makeLineGrid(gridSetup, this);
    StringGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: white; }"));
    m_changes.watch(StringGrid1);
    connect(StringGrid1, &StringGrid::linesChanged, this, &StockDocumentWindow::showTotal);
    // Selecting a cell moves the target row only in the key column; in other columns the target
    // stays, though cellSelected() is still told.
    connect(StringGrid1, &StringGrid::cellSelected, this, [this](int col, int row) {
        if (col == StringGrid1->lines().keyColumn())
            m_targetRow = row;
        cellSelected(col, row);
    });
    // A pick request sets the target whatever its column, so the picked line is written to the row
    // it was asked from.
    connect(StringGrid1, &StringGrid::pickRequested, this, [this](int col, int row) {
        m_targetRow = row;
        openLinePicker(col, row);
    });

    QLabel *hint = docwindow::makeHint(QStringLiteral("操作说明：删除明细记录请按F8 !               "), this);
    hint->setObjectName(QStringLiteral("Label1"));
    auto *totals = new QHBoxLayout;
    totalLabel = docwindow::addTotal(totals, m_kind.totalCaption, QStringLiteral("bsSkinStdLabel7"),
                                     QStringLiteral("000000000.00"), this);
    totals->addStretch();
    Panel1 = docwindow::makeBusyPanel(this);
    Panel1->setText(QStringLiteral("正在处理数据中。。。。。"));

    bsSkinButton1 = makeButton(this, 1, QStringLiteral("新增"), &StockDocumentWindow::bsSkinButton1Click);
    bsSkinButton2 = makeButton(this, 2, m_kind.editCaption, &StockDocumentWindow::bsSkinButton2Click);
    bsSkinButton3 = makeButton(this, 3, QStringLiteral("删除"), &StockDocumentWindow::bsSkinButton3Click);
    bsSkinButton4 = makeButton(this, 4, QStringLiteral("保存"), &StockDocumentWindow::bsSkinButton4Click);
    bsSkinButton5 = makeButton(this, 5, QStringLiteral("放弃"), &StockDocumentWindow::bsSkinButton5Click);
    bsSkinButton6 = makeButton(this, 6, m_kind.postCaption, &StockDocumentWindow::bsSkinButton6Click);
    bsSkinButton7 = makeButton(this, 7, QStringLiteral("打印"), &StockDocumentWindow::bsSkinButton7Click);
    bsSkinButton8 = makeButton(this, 8, QStringLiteral("查询"), &StockDocumentWindow::bsSkinButton8Click);
    bsSkinButton9 = makeButton(this, 9, QStringLiteral("退出"), &StockDocumentWindow::bsSkinButton9Click);
    // The button exists even without a print layout, because setState() lists all nine; it is
    // hidden instead of left out.
    if (!m_kind.printLayout.isEmpty())
        report::installDesignerKey(bsSkinButton7, m_kind.printLayout, [this] { return printSample(); });
    else
        bsSkinButton7->hide();
    if (!m_kind.queryButton)
        bsSkinButton8->hide();
    QHBoxLayout *buttons =
        docwindow::buttonRow({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton4, bsSkinButton5, bsSkinButton6,
                              bsSkinButton7, bsSkinButton8, bsSkinButton9});
    docwindow::layOut(this, header, StringGrid1, hint, totals, Panel1, buttons);
}

void StockDocumentWindow::start()
{
    // Filling the window while it was built may have counted as changes, so they are dropped
    // before the first state is set.
    m_changes.forget();
    setState(State::Idle);
}

// ---- states ---------------------------------------------------------------

void StockDocumentWindow::setState(State state)
{
    // Posting and printing are enabled only in Saved and Loaded, where the window shows a stored
    // draft; saving and abandoning only in Editing.
    m_state = state;
    const bool editing = state == State::Editing;
    switch (state) {
    case State::Idle:
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton8, bsSkinButton9},
                   {bsSkinButton4, bsSkinButton5, bsSkinButton6, bsSkinButton7});
        break;
    case State::Editing:
        setButtons({bsSkinButton4, bsSkinButton5, bsSkinButton8, bsSkinButton9},
                   {bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton7});
        break;
    case State::Saved:
    case State::Loaded:
        setButtons({bsSkinButton1, bsSkinButton2, bsSkinButton3, bsSkinButton6, bsSkinButton7, bsSkinButton8,
                    bsSkinButton9},
                   {bsSkinButton4, bsSkinButton5});
        break;
    }
    for (QWidget *field : editableFields())
        field->setEnabled(editing);
    // The grid stays enabled in Saved and Loaded, so its lines can still be selected although they
    // cannot be edited.
    StringGrid1->setEnabled(state != State::Idle);
    docwindow::setGridEditable(StringGrid1, editing);
    StringGrid1->setPopupEnabled(editing);
    // A saved document's lines go only after 编辑.
    StringGrid1->setF8Enabled(editing);
}

void StockDocumentWindow::clearDocument()
{
    // The guard lasts for the whole method. It does not drop changes noted earlier, so callers
    // call m_changes.forget() themselves.
    Quietly quiet(m_changes);
    StringGrid1->changeLines([](GridLines &lines) { lines.clearLines(); });
    bsSkinEdit1->clear();
    for (QLineEdit *field : clearedFields())
        field->clear();
    m_targetRow = 1;
}

void StockDocumentWindow::showTotal()
{
    totalLabel->setText(numfmt::formatFixed(StringGrid1->lines().columnSum(m_quantityColumn).total, 2));
}

// ---- buttons --------------------------------------------------------------

void StockDocumentWindow::bsSkinButton1Click()
{
    // Outside Editing nothing is asked, and declining leaves the current document untouched.
    if (!docwindow::confirmLoadOver(this, m_state == State::Editing && m_changes.any()))
        return;
    Panel1->hide();
    clearDocument();
    {
        Quietly quiet(m_changes);
        // This text makes isNew() true, so the document is treated as unsaved until a save
        // replaces it with an issued number.
        bsSkinEdit1->setText(StockDocumentKind::newDocumentText());
    }
    m_changes.forget();
    setState(State::Editing);
}

void StockDocumentWindow::bsSkinButton2Click()
{
    setState(State::Editing);
}

void StockDocumentWindow::bsSkinButton3Click()
{
    // If removal is declined or fails, the document and the state stay as they are.
    const auto remove = [this] { return removeDocument(number()); };
    if (!docwindow::removeDraft(this, StringGrid1, remove))
        return;
    clearDocument();
    // Nothing is left to save after the deletion, so closing need not ask.
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

void StockDocumentWindow::bsSkinButton4Click()
{
    saveDraft(SaveStep::SaveButton);
}

void StockDocumentWindow::bsSkinButton5Click()
{
    // The busy panel is hidden even if the user then decides not to abandon.
    Panel1->hide();
    if (!docwindow::confirmAbandon(this))
        return;
    clearDocument();
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

bool StockDocumentWindow::checkHeaderAndLines()
{
    if (!headerComplete()) {
        msgbox::info(this, docwindow::systemInfoTitle(), stockdoc::incompleteText());
        return false;
    }
    if (!StringGrid1->lines().holdsLine(1)) {
        msgbox::info(this, docwindow::systemInfoTitle(), docwindow::noLinesText());
        return false;
    }
    return true;
}

void StockDocumentWindow::bsSkinButton6Click()
{
    compactLines(StringGrid1->lines().keyTest());
    if (!checkHeaderAndLines())
        return;
    // The unsaved flag is taken now, but number() is read inside the callbacks when they run.
    // After a save has put the issued number in place of the placeholder, the check and the
    // posting therefore use the issued one.
    const docwindow::PostSteps steps{
        .unsaved = holdsUnsavedChanges(),
        .save = [this] { return saveDraft(SaveStep::BeforePosting); },
        .check = [this] { return checkPosting(number()); },
        .questionTitle = QStringLiteral("提示信息"),
        .question = m_kind.postQuestion,
        .post = [this] { return postDocument(number()); },
    };
    // On false the document stays in the window, so the user can correct it and post again.
    if (!docwindow::postSaved(this, Panel1, steps))
        return;
    clearDocument();
    m_saved = true;
    m_changes.forget();
    setState(State::Idle);
}

void StockDocumentWindow::bsSkinButton7Click()
{
    // The check looks at the window, but the data printed comes from the stored draft.
    if (!checkHeaderAndLines())
        return;
    const std::optional<report::ReportData> data = docwindow::readForPrint(
        this, [this] { return StockDocumentPrint::read(m_db, printedDraft(), number()); }, stockdoc::notFoundText());
    if (data)
        StockDocumentPrint(m_kind, *data).preview(this);
}

report::ReportData StockDocumentWindow::printSample()
{
    // The designer can open without data, so a database error gives an empty sample instead of
    // passing through the key handler.
    try {
        return StockDocumentPrint::read(m_db, printedDraft(), number());
    } catch (const DbError &) {
        return {};
    }
}

void StockDocumentWindow::bsSkinButton8Click()
{
    // A kind without a history window does nothing here.
    if (!m_kind.historyWindow.isEmpty())
        dochistory::open(m_kind.historyWindow, this);
}

void StockDocumentWindow::bsSkinButton9Click()
{
    close();
}

void StockDocumentWindow::closeEvent(QCloseEvent *event)
{
    // Unchanged lines are not enough to close without asking: m_saved must be set too, by a save,
    // load, deletion, abandoning or posting.
    if (!docwindow::confirmClose(this, !m_saved || m_changes.any())) {
        event->ignore();
        return;
    }
    // Cleared on closing, so a window shown again starts without the leave to close unasked.
    m_saved = false;
    event->accept();
}

// ---- save and load --------------------------------------------------------

bool StockDocumentWindow::saveDraft(SaveStep step)
{
    // Both posting and the save button come through here; only the button sets the ask step. The
    // line test is fetched at once, while the other steps are callbacks run by saveLines().
    const docwindow::SaveSteps steps{
        .ask = step == SaveStep::SaveButton,
        .complete = completeLine(),
        .read =
            [this](int count) {
                const DocumentOutcome refusal = readDocument(count);
                // Lines that are all incomplete are refused as incomplete next,
                // not as missing.
                if (!refusal.ok && count == 0 && refusal.text == docwindow::noLinesText()
                    && StringGrid1->lines().holdsLine(1))
                    return DocumentOutcome{true, {}};
                return refusal;
            },
        .makeEditable =
            [this] {
                // Posting can reach this from Saved or Loaded; a window already in Editing is not
                // switched again.
                if (m_state != State::Editing)
                    setState(State::Editing);
            },
        .questionTitle = QStringLiteral("提示"),
        .question = m_kind.saveAsks ? stockdoc::saveQuestion() : QString(),
        .save =
            [this] {
                QString saved;
                const DocumentOutcome outcome = storeDocument(&saved);
                // The number is shown only after a successful save. A failed one leaves the old
                // text, so a new document stays new and can be saved again.
                if (outcome.ok) {
                    Quietly quiet(m_changes);
                    bsSkinEdit1->setText(saved);
                }
                return outcome;
            },
        .saved =
            [this] {
                {
                    // The guard ends before forget() and setState() run, so showing the stored
                    // lines does not mark the document as changed.
                    Quietly quiet(m_changes);
                    showSavedLines();
                }
                m_saved = true;
                m_changes.forget();
                setState(State::Saved);
            },
    };
    return docwindow::saveLines(this, StringGrid1, m_changes, Panel1, steps);
}

void StockDocumentWindow::bsSkinEdit1DblClick()
{
    if (!docwindow::confirmLoadOver(this, m_changes.any()))
        return;
    bool loaded = false;
    {
        // The picker fills the header and grid under the guard, since loading a draft is not an
        // edit.
        Quietly quiet(m_changes);
        loaded = pickDraft();
    }
    // The picker's 退出 leaves the window as it was.
    if (!loaded)
        return;
    // The target may still point into the previous document, so it returns to the first line.
    m_targetRow = 1;
    m_saved = true;
    m_changes.forget();
    setState(State::Loaded);
}

// Does nothing by default, so a kind without line pickers need not override it.
void StockDocumentWindow::openLinePicker(int, int)
{
}

void StockDocumentWindow::cellSelected(int, int)
{
}
