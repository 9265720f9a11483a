/*
 * Runs a document window from a DocumentKind row: the row lists the header fields, buttons, texts,
 * checks and database steps, and the editor supplies the common flow. buildFrame() creates the
 * widgets, then start() puts the window in its idle state, and the buttons move it between states
 * through setState(). Unsaved work is tracked by m_changes, which counts edits except inside a
 * Quietly scope, and by m_clean. Saving, posting, removing and loading end alike: content is
 * settled first, then m_clean and m_changes are reset, then the state is set. The lines part
 * reads, stores and shows the lines, while m_targetRow says where the next written line goes.
 */
#include "DocumentEditor.h"

#include "DocumentHistory.h"
#include "DocumentLines.h"
#include "DocumentSteps.h"
#include "DocumentWindowParts.h"
#include "LoginGlobals.h"
#include "MessageService.h"
#include "NumberFormat.h"
#include "OutcomeMessage.h"
#include "Sql.h"
#include "StringGrid.h"
#include "report/ReportDesigner.h"
#include "report/ReportDocument.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

using Quietly = docwindow::UnsavedChanges::Quiet;

DocumentEditor::DocumentEditor(const DocumentKind &kind, Database &db, QWidget *parent)
    : QWidget(parent, docwindow::windowFlags())
    , m_db(db)
    , m_kind(kind)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    // A kind row without its lines is a fault of the program, never of data.
    if (!kind.parts.lines)
        qFatal("The document kind %s has no lines part", qPrintable(kind.objectName));
    // Made by the kind's factory once per window, so each window has a lines part of its own.
    m_lines = kind.parts.lines();
}

DocumentEditor::~DocumentEditor() = default;

QString DocumentEditor::number() const
{
    return bsSkinEdit1->text().trimmed();
}

bool DocumentEditor::holdsUnsavedChanges() const
{
    // A document whose number still counts as new has never been stored, so it is unsaved even
    // when nothing was edited.
    return m_changes.any() || m_kind.isNew(number());
}

QString DocumentEditor::cell(int col, int row) const
{
    return StringGrid1->cell(col, row);
}

int DocumentEditor::lineCount() const
{
    return docwindow::lineCount(StringGrid1);
}

bool DocumentEditor::holdsLine(int row) const
{
    return StringGrid1->lines().holdsLine(row);
}

void DocumentEditor::writeLine(const QStringList &cells)
{
    // Row 0 holds the grid's headings, so a target below 1 is raised to 1. Each write moves the
    // target one row down: starting at row 3, three calls in a row fill rows 3, 4 and 5.
    const int row = std::max(1, m_targetRow);
    StringGrid1->writeLine(row, cells);
    m_targetRow = row + 1;
}

int DocumentEditor::compactLines(const GridLines::RowTest &test)
{
    {
        // Moving lines together is no edit by the user, so it must not count as an unsaved change.
        // The scope ends before the count is taken.
        Quietly quiet(m_changes);
        StringGrid1->changeLines([&](GridLines &lines) { lines.compact(test); });
    }
    return StringGrid1->lines().lineCount(test);
}

void DocumentEditor::showRows(const QList<QStringList> &rows, int minimumRows)
{
    Quietly quiet(m_changes);
    const int count = int(rows.size());
    StringGrid1->changeLines([&](GridLines &grid) {
        grid.clearLines();
        // Without a minimum the grid keeps the rows it has.
        const int least = minimumRows > 0 ? minimumRows : grid.rowCount();
        // The one extra row is for the headings. With 25 lines and a grid of 20 rows the grid
        // grows to 26; with 3 lines and no minimum it stays at 20.
        grid.setRowCount(std::max(least, count + 1));
        for (int i = 0; i < count; ++i)
            grid.writeRow(i + 1, rows[i]);
    });
}

// ---- building -------------------------------------------------------------

void DocumentEditor::buildFrame(const StringGrid::Setup &gridSetup, int quantityColumn)
{
    // Set before addTotals() runs, which makes the total label only for a column of 0 or more.
    m_quantityColumn = quantityColumn;
    QGroupBox *header = docwindow::makeHeaderBox(this);
    if (!m_kind.headerBoxName.isEmpty())
        header->setObjectName(m_kind.headerBoxName);
    auto *fields = new QGridLayout(header);
    auto *numberLabel = new QLabel(m_kind.numberCaption, header);
    bsSkinEdit1 = docwindow::makeEdit(header, QStringLiteral("bsSkinEdit1"), numberLabel);
    bsSkinEdit1->setReadOnly(true); // issued by the save, or brought by the draft picker
    docwindow::onDoubleClick(bsSkinEdit1, [this] { loadDraft(); });
    fields->addWidget(numberLabel, 0, 0);
    fields->addWidget(bsSkinEdit1, 0, 1);
    addHeaderFields(fields);
    addHeaderExtras(fields);

    StringGrid1 = docwindow::makeLineGrid(gridSetup, this);
    StringGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: white; }"));
    m_changes.watch(StringGrid1);
    connect(StringGrid1, &StringGrid::linesChanged, this, [this] { showTotals(); });
    connect(StringGrid1, &StringGrid::cellSelected, this, [this](int col, int row) {
        // Only a click in the key column moves the target row; selecting another cell leaves the
        // next written line where it was going.
        if (col == StringGrid1->lines().keyColumn())
            m_targetRow = row;
        cellSelected(col, row);
    });
    connect(StringGrid1, &StringGrid::pickRequested, this, [this](int col, int row) {
        // The target has to be set before the picker opens, as writeLine() puts the picked line
        // into m_targetRow.
        m_targetRow = row;
        openLinePicker(col, row);
    });

    QLabel *hint = docwindow::makeHint(m_kind.hintText, this);
    if (!m_kind.hintName.isEmpty())
        hint->setObjectName(m_kind.hintName);
    if (m_kind.hintText.isEmpty())
        hint->hide();
    auto *totals = new QHBoxLayout;
    addTotals(totals);
    Panel1 = docwindow::makeBusyPanel(this);
    if (!m_kind.busyText.isEmpty())
        Panel1->setText(m_kind.busyText);

    auto *buttons = new QHBoxLayout;
    addButtons(buttons);
    docwindow::layOut(this, header, StringGrid1, hint, totals, Panel1, buttons);
    // Comes last because it writes into the widgets made above. Whatever these texts count as
    // changes is dropped when start() runs.
    startHeaderFields();
}

void DocumentEditor::addHeaderFields(QGridLayout *fields)
{
    // The widgets get the group box as their parent, which is the widget that owns the grid
    // layout.
    QWidget *box = fields->parentWidget();
    for (const HeaderField &f : m_kind.fields) {
        QLabel *label = f.caption.isEmpty() ? nullptr : new QLabel(f.caption, box);
        QWidget *widget = nullptr;
        QLineEdit *edit = nullptr;
        if (f.kind == FieldKind::Choice) {
            auto *combo = new QComboBox(box);
            combo->setObjectName(f.objectName);
            // A combo has a line edit only once it is editable, so this must come before
            // lineEdit() below. The rest of the editor then reads choices and plain fields alike
            // through that edit.
            combo->setEditable(true);
            combo->addItems(f.choices);
            edit = combo->lineEdit();
            if (label) {
                const QString name = label->text().trimmed();
                combo->setAccessibleName(name);
                edit->setAccessibleName(name);
                label->setBuddy(combo);
            }
            widget = combo;
        } else {
            edit = docwindow::makeEdit(box, f.objectName, label);
            widget = edit;
        }
        switch (f.kind) {
        // The mask takes digits around fixed dashes and shows an underscore for each open place.
        case FieldKind::Date: edit->setInputMask(QStringLiteral("9999-99-99;_")); break;
        case FieldKind::Number: {
            // Limits the characters, not the form: 1.2.3 passes this validator.
            static const QRegularExpression keys(QStringLiteral("[0-9.]*"));
            edit->setValidator(new QRegularExpressionValidator(keys, edit));
            break;
        }
        case FieldKind::Picked: edit->setReadOnly(true); break;
        case FieldKind::Text:
        case FieldKind::Choice: break;
        }
        if (f.open == FieldOpen::Never)
            widget->setEnabled(false);
        // The lambda and m_fields both point into m_kind.fields, so that list must not change once
        // the window is built.
        if (f.picker || f.ownPicker)
            docwindow::onDoubleClick(edit, [this, &f] { pickHeaderField(f); });
        if (f.counted)
            m_changes.watch({edit});
        // A negative row keeps the field out of the layout but not out of the document: it is
        // still listed in m_fields, so it is loaded, cleared and checked like the others.
        if (f.place.row < 0) {
            widget->hide();
        } else {
            if (label)
                fields->addWidget(label, f.place.row, f.place.column);
            // The label sits in the field's column and the widget one to its right. With column 2
            // and span 3 the label is in 2, the widget in 3 to 5, and a suffix in 6.
            fields->addWidget(widget, f.place.row, f.place.column + 1, 1, f.place.span);
        }
        m_fields << Field{&f, widget, edit};
    }
    // The labels after the fields come last, as the designer made them.
    for (const HeaderField &f : m_kind.fields) {
        if (!f.suffix.isEmpty())
            fields->addWidget(new QLabel(f.suffix, box), f.place.row, f.place.column + 1 + f.place.span);
    }
}

void DocumentEditor::startHeaderFields()
{
    for (const Field &f : std::as_const(m_fields)) {
        switch (f.row->start) {
        case HeaderField::Start::Empty: break;
        case HeaderField::Start::Today: showText(f, sql::dateText(QDate::currentDate())); break;
        case HeaderField::Start::CurrentUser: showText(f, CurrentUserName); break;
        case HeaderField::Start::Text: showText(f, f.row->startText); break;
        }
    }
}

// Callers use the result without testing it, since an unknown name ends the program in qFatal. The
// pointer leads into m_fields, which must not grow while it is held.
const DocumentEditor::Field *DocumentEditor::findField(const QString &objectName) const
{
    for (const Field &f : m_fields) {
        if (f.row->objectName == objectName)
            return &f;
    }
    qFatal("%s has no header field %s", qPrintable(m_kind.objectName), qPrintable(objectName));
    return nullptr;
}

QLineEdit *DocumentEditor::headerEdit(const QString &objectName) const
{
    return findField(objectName)->edit;
}

QString DocumentEditor::fieldText(const QString &objectName) const
{
    return headerEdit(objectName)->text();
}

void DocumentEditor::setFieldText(const QString &objectName, const QString &text)
{
    showText(*findField(objectName), text);
}

// A choice is set through its combo, which keeps the list and the edit in step; the others have
// only the edit.
void DocumentEditor::showText(const Field &field, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(field.widget))
        combo->setCurrentText(text);
    else
        field.edit->setText(text);
}

QString DocumentEditor::headerNumber() const
{
    return m_kind.headerReadTrimmed ? number() : bsSkinEdit1->text();
}

QString DocumentEditor::headerText(const Field &field) const
{
    const QString text = field.edit->text();
    // A field marked asTyped keeps its outer blanks even where the kind trims the header.
    return m_kind.headerReadTrimmed && !field.row->asTyped ? text.trimmed() : text;
}

bool DocumentEditor::headerComplete() const
{
    for (const Field &f : m_fields) {
        // A required field holding only blanks counts as empty, whether or not the kind trims its
        // texts.
        if (f.row->required && f.edit->text().trimmed().isEmpty())
            return false;
    }
    return true;
}

void DocumentEditor::pickHeaderField(const HeaderField &field)
{
    // Checked before both ways of picking, so a field's own picker is held to the same rule.
    if (m_kind.picksOnlyWhileEditing && m_state != State::Editing)
        return;
    if (field.ownPicker) {
        openOwnPicker(field.objectName);
        return;
    }
    std::optional<HeaderPick> pick = field.picker(m_db, this);
    // A picker left without a pick leaves the fields as they were.
    if (!pick)
        return;
    // A fill without a name means the field that was double-clicked. The name has to be put in
    // first, because textFor() and setFieldText() below look fills up by name.
    for (auto &fill : pick->fills) {
        if (fill.first.isEmpty())
            fill.first = field.objectName;
    }
    if (m_kind.emptyPicksIgnored && pick->textFor(field.objectName).trimmed().isEmpty())
        return;
    // The last chance to turn the pick down: up to here no field has been changed, so a refusal
    // leaves the header whole.
    if (!takeHeaderPick(field.objectName, *pick))
        return;
    for (const auto &[name, text] : pick->fills)
        setFieldText(name, text);
}

void DocumentEditor::addButtons(QHBoxLayout *row)
{
    using Step = void (DocumentEditor::*)();
    // Maps an action to the method its button calls. Own has no method here; the loop below
    // connects those buttons to ownButtonClicked() with their number.
    const auto stepOf = [](DocumentAction action) -> Step {
        switch (action) {
        case DocumentAction::New: return &DocumentEditor::newDocument;
        case DocumentAction::Edit: return &DocumentEditor::editDocument;
        case DocumentAction::Remove: return &DocumentEditor::removeDocument;
        case DocumentAction::Save: return &DocumentEditor::saveDocument;
        case DocumentAction::Abandon: return &DocumentEditor::abandonDocument;
        case DocumentAction::Post: return &DocumentEditor::postDocument;
        case DocumentAction::Remarks: return &DocumentEditor::editRemarks;
        case DocumentAction::Print: return &DocumentEditor::printOrChoose;
        case DocumentAction::Query: return &DocumentEditor::openHistory;
        case DocumentAction::Close: return &DocumentEditor::closeWindow;
        case DocumentAction::Own: break;
        }
        return nullptr;
    };
    for (const DocumentButton &b : m_kind.buttons) {
        QPushButton *button = nullptr;
        if (b.action == DocumentAction::Own) {
            // Copied out so that the lambda holds the number itself and not a reference to the
            // loop's row.
            const int number = b.number;
            button = docwindow::makeButton(this, number, b.caption);
            connect(button, &QPushButton::clicked, this, [this, number] { ownButtonClicked(number); });
        } else {
            button = docwindow::makeButton(this, b.number, b.caption, stepOf(b.action));
        }
        if (!b.shown)
            button->hide();
        // Hidden buttons are listed too, so setState() enables them and button() finds them like
        // the visible ones.
        m_buttons << std::pair{b.action, button};
        row->addWidget(button);
    }

    QPushButton *print = button(DocumentAction::Print);
    // A kind without a print button gets neither the designer key nor the print menu.
    if (!print)
        return;
    if (!m_kind.printLayout.isEmpty())
        report::installDesignerKey(print, m_kind.printLayout, [this] { return printSample(); });
    if (m_kind.printMenu.isEmpty())
        return;
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QStringLiteral("pm2"));
    for (int i = 0; i < m_kind.printMenu.size(); ++i) {
        QAction *action = m_printMenu->addAction(m_kind.printMenu[i].caption);
        action->setObjectName(m_kind.printMenu[i].objectName);
        // The entry's index travels on to printDocument() and previewPrint(), so the order of
        // m_kind.printMenu decides which print an entry gives.
        connect(action, &QAction::triggered, this, [this, i] { printDocument(i); });
    }
}

QPushButton *DocumentEditor::button(DocumentAction action) const
{
    for (const auto &[a, button] : m_buttons)
        if (a == action)
            return button;
    return nullptr;
}

void DocumentEditor::addTotals(QHBoxLayout *totals)
{
    if (m_quantityColumn >= 0)
        totalLabel = docwindow::addTotal(totals, m_kind.totalCaption, QStringLiteral("bsSkinStdLabel7"),
                                         QStringLiteral("000000000.00"), this);
    totals->addStretch();
}

void DocumentEditor::showTotals()
{
    // The label is missing for a kind without a quantity column, and linesChanged still arrives
    // then.
    if (totalLabel)
        totalLabel->setText(numfmt::formatFixed(StringGrid1->lines().columnSum(m_quantityColumn).total, 2));
}

// Call after buildFrame(): setState() works on the grid, the buttons and the fields made there.
// Forgetting first makes the window open without unsaved changes.
void DocumentEditor::start()
{
    m_changes.forget();
    setState(State::Idle);
}

// ---- states ---------------------------------------------------------------

void DocumentEditor::setState(State state)
{
    // Stored before anything is switched, so that stateEntered() and the handlers it reaches
    // already see the new state.
    m_state = state;
    const bool editing = state == State::Editing;
    for (const auto &[action, button] : m_buttons)
        button->setEnabled(m_kind.enables(state, action));
    for (const Field &f : std::as_const(m_fields)) {
        // WhileEditing fields open in Editing alone, OnceShown fields in each state but Idle.
        // Fields with another setting keep what they had when they were built.
        if (f.row->open == FieldOpen::WhileEditing)
            f.widget->setEnabled(editing);
        else if (f.row->open == FieldOpen::OnceShown)
            f.widget->setEnabled(state != State::Idle);
    }
    if (m_kind.numberClosedWhileEditing)
        bsSkinEdit1->setEnabled(!editing);
    // Outside Idle the grid can be scrolled and selected, but its cells are editable only while
    // editing.
    StringGrid1->setEnabled(state != State::Idle);
    docwindow::setGridEditable(StringGrid1, editing);
    StringGrid1->setPopupEnabled(editing);
    // A saved document's lines go only after 编辑.
    using LineDeletion = DocumentKind::LineDeletion;
    // F8 is set apart from cell editing, so a kind can let lines be deleted from a loaded draft
    // before it is opened for editing.
    switch (m_kind.f8Deletes) {
    case LineDeletion::WhileEditing: StringGrid1->setF8Enabled(editing); break;
    case LineDeletion::WhileEditingOrLoaded: StringGrid1->setF8Enabled(editing || state == State::Loaded); break;
    case LineDeletion::Always: StringGrid1->setF8Enabled(true); break;
    case LineDeletion::Never: StringGrid1->setF8Enabled(false); break;
    }
    // Comes last, so that what a window sets for itself here isn't overwritten by the common
    // rules.
    stateEntered(state);
}

void DocumentEditor::clearDocument(Cleared why)
{
    {
        // Emptying the window would otherwise count as changes. The scope also covers
        // documentCleared(), where a window clears what it holds besides these fields.
        Quietly quiet(m_changes);
        StringGrid1->changeLines([](GridLines &lines) { lines.clearLines(); });
        bsSkinEdit1->clear();
        for (const Field &f : std::as_const(m_fields)) {
            // Each field names the reasons that empty it, so one can survive a posting and still
            // be cleared by a new document.
            if (f.row->clearedOn.contains(why))
                f.edit->clear();
        }
        documentCleared(why);
    }
    // The next line written goes to the first row again, not below where the old document ended.
    m_targetRow = 1;
}

// ---- buttons --------------------------------------------------------------

void DocumentEditor::newDocument()
{
    using Asks = DocumentKind::Asks;
    const Asks asks = m_kind.newAsksOverUnsaved;
    // With Asks::Always changes are asked about in any state; with the remaining setting only in
    // Editing, so changes made in the Saved state are dropped without a question. No setting asks
    // when nothing was changed.
    if (asks != Asks::Never && !mayDropUnsaved((asks == Asks::Always || m_state == State::Editing) && m_changes.any()))
        return;
    Panel1->hide();
    clearDocument(Cleared::New);
    {
        Quietly quiet(m_changes);
        bsSkinEdit1->setText(m_kind.newDocumentText);
    }
    // With m_clean false, closing asks even if nothing is typed after this. Otherwise the flag
    // keeps its earlier value.
    if (m_kind.newIsUnsaved)
        m_clean = false;
    m_changes.forget();
    setState(State::Editing);
    {
        // These texts are put in after forget(), so without the quiet scope an untouched new
        // document would already count as changed.
        Quietly quiet(m_changes);
        for (const Field &f : std::as_const(m_fields)) {
            if (!f.row->newText.isEmpty())
                showText(f, f.row->newText);
        }
    }
    documentStarted();
}

void DocumentEditor::editDocument()
{
    setState(State::Editing);
}

void DocumentEditor::removeDocument()
{
    // The first row stands for the whole grid: a document without a line there is taken as not
    // saved yet, and nothing is sent to the database.
    if (!StringGrid1->lines().holdsLine(1)) {
        msgbox::info(this, docwindow::systemInfoTitle(), QStringLiteral("请保存后在删除! "));
        return;
    }
    if (!msgbox::question(this, m_kind.removeQuestionTitle, m_kind.removeQuestion,
                          m_kind.removeIcon.value_or(m_kind.icon)))
        return;
    const DocumentOutcome outcome = m_kind.parts.remove(m_db, number());
    showOutcome(this, outcome);
    // A failed removal leaves the lines, the number and the state alone, so it can be tried again.
    if (!outcome.ok)
        return;
    clearDocument(Cleared::Removed);
    m_clean = true;
    m_changes.forget();
    setState(State::Idle);
}

void DocumentEditor::saveDocument()
{
    saveDraft(SaveStep::SaveButton);
}

void DocumentEditor::abandonDocument()
{
    Panel1->hide();
    if (m_kind.abandonAsks
        && !msgbox::question(this, QStringLiteral("提示"), QStringLiteral("确认要放弃记录吗？"), m_kind.icon))
        return;
    // Clears the window only; nothing is deleted from the database, and a stored draft can be
    // loaded again.
    clearDocument(Cleared::Abandoned);
    m_clean = true;
    m_changes.forget();
    setState(State::Idle);
}

bool DocumentEditor::passes(DocumentKind::Check check)
{
    using Check = DocumentKind::Check;
    // For this check the lines don't matter: a number is enough, and its absence is reported with
    // the kind's text for incomplete documents.
    if (check == Check::NumberOnly) {
        if (!number().isEmpty())
            return true;
        msgbox::info(this, docwindow::systemInfoTitle(), m_kind.incompleteText);
        return false;
    }
    // The header is tested before the lines, so with both missing the user hears about the header
    // first. A kind that checks only lines falls through to the next test.
    if (check == Check::HeaderAndLines && !headerComplete()) {
        msgbox::info(this, docwindow::systemInfoTitle(), m_kind.incompleteText);
        return false;
    }
    if (!StringGrid1->lines().holdsLine(1)) {
        msgbox::info(this, docwindow::systemInfoTitle(), docwindow::noLinesText());
        return false;
    }
    return true;
}

void DocumentEditor::postDocument()
{
    // The line check in passes() looks at row 1 alone, so gaps have to be closed first: a single
    // line typed in row 3 would otherwise be reported as no lines.
    compactLines(StringGrid1->lines().keyTest());
    if (!passes(m_kind.postChecks))
        return;
    if (m_kind.postsOnlySaved && m_kind.isNew(number())) {
        msgbox::info(this, docwindow::systemInfoTitle(), m_kind.missingText);
        return;
    }
    const msgbox::Icon icon = m_kind.postIcon.value_or(m_kind.icon);
    const auto asked = [&] {
        // A kind without a question counts as having been answered yes.
        return m_kind.postQuestion.isEmpty()
               || msgbox::question(this, m_kind.postQuestionTitle, m_kind.postQuestion, icon);
    };
    // The question comes at one of two points. Asked first, a no leaves the draft unsaved; asked
    // later, the draft has already been saved and checked when the user says no.
    if (m_kind.postAsksFirst && !asked())
        return;
    // Posting takes the saved draft, so what the window shows is saved first.
    if (holdsUnsavedChanges() && !saveDraft(SaveStep::BeforePosting))
        return;
    // A posting the checks would refuse is refused before anyone is asked.
    const DocumentOutcome refusal = checkPosting(number());
    if (!refusal.ok) {
        showOutcome(this, refusal);
        return;
    }
    if (!m_kind.postAsksFirst && !asked())
        return;
    DocumentOutcome outcome;
    {
        docwindow::Busy busy(Panel1);
        // The number is read again here because the save above may have just issued it. The busy
        // panel lasts for this block only, so it is gone before the outcome is shown.
        outcome = m_kind.parts.post(m_db, number());
    }
    showOutcome(this, outcome);
    // A failed posting keeps the document on screen, already saved, with its number.
    if (!outcome.ok)
        return;
    clearDocument(Cleared::Posted);
    m_clean = true;
    m_changes.forget();
    setState(State::Idle);
}

DocumentOutcome DocumentEditor::checkPosting(const QString &number)
{
    // A kind without a check part raises no objection here, and its posting step alone decides.
    if (!m_kind.parts.check)
        return {true, {}};
    return m_kind.parts.check(m_db, number);
}

report::ReportData DocumentEditor::readPrint()
{
    return m_kind.parts.readPrint(m_db, number());
}

void DocumentEditor::editRemarks()
{
    // Remarks are not in a watched field, so the change is noted by hand; without that, closing
    // would drop them without asking.
    if (changeRemarks())
        m_changes.note();
}

void DocumentEditor::printOrChoose()
{
    // With a menu the button only opens it, below its own lower left corner, and the chosen entry
    // calls printDocument(). Without one, the single print is item 0.
    if (m_printMenu) {
        QPushButton *print = button(DocumentAction::Print);
        m_printMenu->popup(print->mapToGlobal(print->rect().bottomLeft()));
        return;
    }
    printDocument(0);
}

void DocumentEditor::printDocument(int item)
{
    if (!passes(m_kind.printChecks))
        return;
    report::ReportData data;
    try {
        // The data is read by document number and not taken from the grid, so edits not yet saved
        // don't appear on the paper.
        data = readPrint();
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    // Posted or deleted at another workstation since.
    if (data.rows.isEmpty()) {
        msgbox::info(this, docwindow::systemInfoTitle(), m_kind.missingText);
        return;
    }
    previewPrint(item, data);
}

void DocumentEditor::previewPrint(int item, const report::ReportData &data)
{
    // The lines part goes first and returns true when it has shown the print itself; otherwise the
    // kind's common layout is used.
    if (m_lines->preview(item, data, this))
        return;
    report::ReportDocument print(m_kind.printLayout, data);
    print.setCaption(m_kind.printCaption);
    print.preview(this);
}

report::ReportData DocumentEditor::printSample()
{
    // Serves the report designer, which can open without data, so a database error gives an empty
    // report in place of a message.
    try {
        return readPrint();
    } catch (const DbError &) {
        return {};
    }
}

void DocumentEditor::openHistory()
{
    if (!m_kind.historyWindow.isEmpty())
        dochistory::open(m_kind.historyWindow, this);
}

void DocumentEditor::closeWindow()
{
    close();
}

void DocumentEditor::closeEvent(QCloseEvent *event)
{
    // Either sign of unsaved work brings up the question: m_clean false, as after starting a
    // document that counts as unsaved, or a counted edit. A no keeps the window open.
    if (!mayDropUnsaved(!m_clean || m_changes.any())) {
        event->ignore();
        return;
    }
    m_clean = false;
    event->accept();
}

// ---- save and load --------------------------------------------------------

bool DocumentEditor::saveDraft(SaveStep step)
{
    // The save before a posting neither asks nor reports.
    const bool asks = step == SaveStep::SaveButton;
    // One test decides what a complete line is for the compaction, the count and the search for
    // dropped lines, so the three can't disagree.
    const GridLines::RowTest complete = m_lines->completeLine();
    StringGrid1->setFocus();
    const int count = compactLines(complete);
    const DocumentOutcome refusal = readDocument(count);
    // Lines that are all incomplete are refused as incomplete next, not as
    // missing.
    const bool allIncomplete =
        count == 0 && refusal.text == docwindow::noLinesText() && StringGrid1->lines().holdsLine(1);
    // With two lines typed and both incomplete, count is 0 and the refusal says there are no
    // lines, yet row 1 holds one. That refusal is passed over here, and refuseDroppedLines() then
    // points at the line.
    if (!refusal.ok && !allIncomplete) {
        showOutcome(this, refusal);
        return false;
    }
    // Before the question and the store, so an incomplete line stops the save and is never left
    // out of the stored document unnoticed.
    if (refuseDroppedLines(complete))
        return false;
    if (asks && !m_kind.saveQuestion.isEmpty()
        && !msgbox::question(this, m_kind.saveQuestionTitle, m_kind.saveQuestion, m_kind.icon))
        return false;
    DocumentOutcome outcome;
    {
        docwindow::Busy busy(Panel1);
        QString saved;
        outcome = m_lines->store(*this, &saved);
        if (outcome.ok) {
            // The number is set here and not typed, so it must not mark the document as changed.
            // From now on the number() calls in posting and printing get the stored one.
            Quietly quiet(m_changes);
            bsSkinEdit1->setText(saved);
        }
    }
    if (!outcome.ok) {
        showOutcome(this, outcome);
        return false;
    }
    {
        Quietly quiet(m_changes);
        // Runs after the number is in place, as the lines part may show what the store has
        // settled.
        m_lines->showSaved(*this);
    }
    m_clean = true;
    m_changes.forget();
    setState(State::Saved);
    // Before a posting success stays silent, since the posting reports its own outcome; failures
    // have been shown in either case.
    if (asks)
        showOutcome(this, outcome);
    return true;
}

DocumentOutcome DocumentEditor::readDocument(int count)
{
    // The window's own values are read first, and if that fails the lines are not read. The
    // refusal carries no text of its own.
    if (!readOwnBeforeSave())
        return DocumentOutcome::refusal({});
    return m_lines->read(*this, count);
}

bool DocumentEditor::refuseDroppedLines(const GridLines::RowTest &complete)
{
    // Collects the rows that hold something but fail the test, so empty rows don't stop a save.
    const QList<int> dropped = StringGrid1->lines().droppedRows(complete);
    if (dropped.isEmpty())
        return false;
    msgbox::plain(this, QStringLiteral("请把信息填写完整,才能进行保存。"));
    // The cell to be completed is editable only in Editing, so a save started from another state
    // switches there before the cursor is placed on the first such row.
    if (m_state != State::Editing)
        setState(State::Editing);
    StringGrid1->setFocus();
    StringGrid1->setCurrentCell(StringGrid1->lines().keyColumn(), dropped.first());
    return true;
}

void DocumentEditor::loadDraft()
{
    // Asks about counted edits only, so an untouched new document gives way to the draft without a
    // question.
    if (!mayDropUnsaved(m_changes.any()))
        return;
    bool loaded = false;
    {
        Quietly quiet(m_changes);
        // The fields and lines a draft fills are not edits, so the whole pick runs inside the
        // quiet scope.
        loaded = pickDraft();
    }
    // The picker's 退出 leaves the window as it was.
    if (!loaded)
        return;
    m_targetRow = 1;
    m_clean = true;
    m_changes.forget();
    // The kind decides whether a loaded draft opens for editing at once or waits for the edit
    // button.
    setState(m_kind.loadedState);
}

bool DocumentEditor::pickDraft()
{
    if (!m_kind.parts.pickDraft)
        return false;
    const std::optional<PickedDraft> draft = m_kind.parts.pickDraft(m_db, this);
    if (!draft)
        return false;
    // Trims where the kind wants it, except for asTyped fields. The number passes false and so
    // follows the kind's setting.
    const auto shown = [this](const QString &text, bool asTyped) {
        return m_kind.draftShownTrimmed && !asTyped ? text.trimmed() : text;
    };
    if (m_kind.numberMember)
        bsSkinEdit1->setText(shown(draft->headerText(m_kind.numberMember), false));
    for (const Field &f : std::as_const(m_fields)) {
        // A field without a header member, or one not marked as loaded, keeps the text it had
        // before the draft was picked.
        if (f.row->member && f.row->loaded)
            showText(f, shown(draft->headerText(f.row->member), f.row->asTyped));
    }
    showPickedDraft(*draft);
    // The lines come after the header, so the lines part finds the draft's header texts already in
    // the fields.
    m_lines->showPicked(*this, *draft);
    return true;
}

// Does nothing by default; the double-clicked row has still become the target row.
void DocumentEditor::openLinePicker(int, int)
{
}

void DocumentEditor::cellSelected(int, int)
{
}

// Returns true when the caller may go on. The question is put only if something is unsaved, and a
// yes means dropping it.
bool DocumentEditor::mayDropUnsaved(bool unsaved)
{
    return !unsaved
           || msgbox::question(this, QStringLiteral("确认"), QStringLiteral("你确认不保存记录吗？"), m_kind.icon);
}
