/*
 * Shows a GridLines table as an editable Qt table view, with a model that maps its rows and a
 * delegate that paints and edits its cells. Typed, pasted and committed text meets in
 * editorTyped(), which checks it, writes it and emits cellEdited and linesChanged. Changes to
 * whole rows go through changeLines(), which alters a copy and hands it to the model. A move of
 * the current cell ends in selectCell(), which keeps the armed picker cell and the model text that
 * a double click and F8 use later. While m_pendingRefusal is set, the grid swallows keys until the
 * queued message box takes over.
 */
#include "StringGrid.h"

#include "ConversionText.h"
#include "MessageService.h"
#include "TypedNumber.h"
#include "WindowHold.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <optional>
#include <utility>

// The table seen through Qt's model interface: model row i is table row
// i + 1; row 0 of the table is the horizontal header.
class StringGridModel : public QAbstractTableModel
{
public:
    // The grid is also the QObject parent, so the model is deleted with it and m_grid stays valid
    // for the model's life.
    StringGridModel(GridLines lines, StringGrid *grid)
        : QAbstractTableModel(grid)
        , m_lines(std::move(lines))
        , m_grid(grid)
    {
    }

    const GridLines &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // One less than the table, whose titles are no model row: 10 table rows give 9. A valid
        // parent is a cell, and cells of a flat table have no children.
        return parent.isValid() ? 0 : m_lines.rowCount() - 1;
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_lines.colCount();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::AccessibleTextRole:
            return m_lines.cell(index.column(), index.row() + 1);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignLeft | Qt::AlignTop);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Numbers the lines from 1, which equals the table row since the titles take row 0.
        if (orientation == Qt::Vertical)
            return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return m_lines.cell(section, 0);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }

    // Worked out from the grid's mode and read-only columns at each call, so a change of either
    // holds from the next edit on, with nothing to update here.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (m_grid->mode() == StringGrid::Mode::Edit && m_grid->isColumnEditable(index.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Editability is checked here and not in setText(), so the program can still write to
        // cells the user may not edit.
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        return setText(index.column(), index.row() + 1, value.toString());
    }

    // False when the column's filter refused the text.
    bool setText(int col, int row, const QString &text)
    {
        // Unchanged text counts as success before the filter is asked, and sends no signal.
        if (m_lines.cell(col, row) == text)
            return true;
        if (!m_lines.setCell(col, row, text))
            return false;
        const QModelIndex at = index(row - 1, col);
        emit dataChanged(at, at);
        return true;
    }

    // Reports a change in length as rows added or removed at the end, wherever the change really
    // was, then marks all cells as changed. Unlike a model reset, this keeps the current cell, the
    // selection and an open editor at their positions. The next lines must have the same number of
    // columns, since no change of columns is reported.
    void replace(const GridLines &next)
    {
        const int before = rowCount();
        const int after = next.rowCount() - 1;
        if (after > before) {
            // From 5 to 7 table rows, before is 4 and after is 6, so model rows 4 to 5 are
            // announced as new.
            beginInsertRows({}, before, after - 1);
            m_lines = next;
            endInsertRows();
        } else if (after < before) {
            // From 6 to 4 table rows, before is 5 and after is 3, so model rows 3 to 4 go. An
            // editor on one of them loses its index.
            beginRemoveRows({}, after, before - 1);
            m_lines = next;
            endRemoveRows();
        } else {
            m_lines = next;
        }
        // Without model rows there is no cell for the range to start or end at.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

private:
    GridLines m_lines;
    StringGrid *m_grid;
};

// Draws each cell with its column's ground and a bottom and right border, and
// routes the editor's keys through the grid, so that the filters and the grid
// keys work while typing.
class StringGridDelegate : public QStyledItemDelegate
{
public:
    explicit StringGridDelegate(StringGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        // A plain index may not outlive a change of the model, but this one is kept by Qt and
        // turns invalid when its row is removed; text typed after that is ignored.
        const QPersistentModelIndex at(index);
        StringGrid *grid = m_grid;
        // Every key lands in the table at once, so the window's per-key
        // arithmetic sees what is typed.
        QObject::connect(editor, &QLineEdit::textEdited, grid, [grid, at](const QString &text) {
            if (at.isValid())
                grid->editorTyped(at.column(), at.row() + 1, text);
        });
        grid->editorOpened(editor);
        return editor;
    }

    // Runs again after each keystroke, because the write to the table makes the view reload the
    // editor. Setting equal text would throw the cursor to the end while the user types in the
    // middle.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line && line->text() != text)
            line->setText(text);
    }

    // Takes the same way as typing instead of the model's setData(), so that a refused text gets
    // its message. As keystrokes are already in the table, a commit usually finds nothing to do.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (line && line->text() != index.data(Qt::EditRole).toString())
            m_grid->editorTyped(index.column(), index.row() + 1, line->text());
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const bool selected = opt.state & QStyle::State_Selected;
        QColor ground = m_grid->columnColour(index.column());
        // An invalid colour means the column has no ground of its own.
        if (!ground.isValid())
            ground = opt.palette.color(QPalette::Base);

        painter->save();
        painter->fillRect(opt.rect, selected ? opt.palette.color(QPalette::Highlight) : ground);
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(opt.rect.adjusted(2, 2, -1, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          opt.text);
        if (opt.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(opt.palette.color(QPalette::Text), 1, Qt::DotLine));
            painter->drawRect(opt.rect.adjusted(1, 1, -2, -2));
        }
        // The borders lie inside the cell's rectangle and are drawn last, over ground and text.
        // The view's own grid lines are switched off in the constructor.
        painter->setPen(StringGrid::borderColour());
        painter->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
        painter->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
        painter->restore();
    }

protected:
    // Sees the editor's keys before the line edit does. A key the grid handles stops here, so
    // Enter moves on by the grid's rule and not by Qt's, and a refused character never reaches the
    // text.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_grid->handleGridKey(static_cast<QKeyEvent *>(event)))
            return true;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    StringGrid *m_grid;
};

namespace {

// No kind for an unfiltered column, which makes editorTyped() skip its number checks.
std::optional<typednumber::Kind> numberKind(GridLines::Filter filter)
{
    switch (filter) {
    case GridLines::Filter::None: return std::nullopt;
    case GridLines::Filter::Digits: return typednumber::Kind::Whole;
    case GridLines::Filter::Decimal: return typednumber::Kind::Decimal;
    case GridLines::Filter::SignedDecimal: return typednumber::Kind::SignedDecimal;
    }
    return std::nullopt;
}

QString commandCaption(StringGrid::Command command)
{
    switch (command) {
    case StringGrid::Command::DiscardRow: return QStringLiteral("放弃本行");
    case StringGrid::Command::InsertRow: return QStringLiteral("插入一行");
    case StringGrid::Command::KeepOnlyRow: return QStringLiteral("仅留本行");
    case StringGrid::Command::DiscardAbove: return QStringLiteral("放弃上面");
    case StringGrid::Command::DiscardBelow: return QStringLiteral("放弃下面");
    }
    return {};
}

int columnCountOf(const StringGrid::Setup &setup)
{
    // The spare column comes after the titled ones: 8 titles and a spare width of 3 give 9
    // columns, a spare width of 0 gives 8.
    return int(setup.titles.size()) + (setup.spareWidth > 0 ? 1 : 0);
}

} // namespace

StringGrid::StringGrid(const Setup &setup, QWidget *parent)
    : QTableView(parent)
    , m_setup(setup)
    , m_model(nullptr)
    , m_popup(new QMenu(this))
{
    GridLines lines(columnCountOf(setup), setup.rowCount, setup.keyColumn);
    lines.setTitles(setup.titles);
    // Columns in keysOnlyColumns get no filter in the table itself, so neither setCell() nor the
    // number check in editorTyped() holds their text to it.
    for (auto it = setup.keyFilters.cbegin(); it != setup.keyFilters.cend(); ++it)
        if (!setup.keysOnlyColumns.contains(it.key()))
            lines.setFilter(it.key(), it.value());
    m_model = new StringGridModel(lines, this);
    setModel(m_model);
    // The view does not take ownership of a delegate; the parent passed here deletes it.
    setItemDelegate(new StringGridDelegate(this));

    setShowGrid(false);
    // Tab leaves the grid for the next control instead of walking through the cells.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Nothing can be edited until setMode() turns the triggers on.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // At least 24 pixels: a font 15 high would give 21 and gets 24, one 20 high gets 26.
    verticalHeader()->setDefaultSectionSize(std::max(24, fontMetrics().height() + 6));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView *titles = horizontalHeader();
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setHighlightSections(false);
    titles->setSectionsClickable(false);
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setMinimumSectionSize(1); // the spare column is 3 pixels wide
    const QColor titleGround = setup.titleColour.isValid() ? setup.titleColour : palette().color(QPalette::Button);
    titles->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; border: none;"
                                         " border-right: 1px solid %2; border-bottom: 1px solid %2; padding: 2px; }")
                              .arg(titleGround.name(), borderColour().name()));
    // A titled column without a width of its own gets 64 pixels; a column past the titles is the
    // spare one.
    for (int c = 0; c < lines.colCount(); ++c)
        setColumnWidth(c, c < setup.titles.size() ? setup.widths.value(c, 64) : setup.spareWidth);

    QString name = setup.accessibleName;
    if (name.isEmpty()) {
        // Built from the titles without column 0, which holds the line numbers.
        QStringList real;
        for (int c = 1; c < setup.titles.size(); ++c)
            real << setup.titles[c].trimmed();
        name = real.join(QLatin1Char(' '));
    }
    setAccessibleName(name);

    m_popup->setObjectName(QStringLiteral("pm1"));
    for (Command command : setup.popupItems) {
        auto *action = m_popup->addAction(commandCaption(command));
        // The name follows the command's value, not its place in the menu, so a grid that offers
        // fewer commands keeps the same names for them.
        action->setObjectName(QStringLiteral("N%1").arg(int(command) + 1));
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        m_actions.insert(command, action);
    }
}

StringGrid::~StringGrid() = default;

const GridLines &StringGrid::lines() const
{
    return m_model->lines();
}

QString StringGrid::cell(int col, int row) const
{
    return lines().cell(col, row);
}

// For writes by the program: emits linesChanged but not cellEdited, and does so even when the cell
// already held the text.
bool StringGrid::setCell(int col, int row, const QString &text)
{
    if (!m_model->setText(col, row, text))
        return false;
    emit linesChanged();
    return true;
}

// The change works on a copy, so the view never sees a half-changed table, and several steps in
// one call give a single linesChanged.
void StringGrid::changeLines(const std::function<void(GridLines &)> &change)
{
    GridLines next = lines();
    change(next);
    m_model->replace(next);
    refreshEditor();
    emit linesChanged();
}

void StringGrid::appendRow()
{
    changeLines([](GridLines &l) { l.appendRow(); });
}

// The result is what writeRow() reports. The lines are published and linesChanged is emitted even
// when it is false.
bool StringGrid::writeLine(int row, const QStringList &cells)
{
    bool all = false;
    changeLines([&](GridLines &l) { all = l.writeRow(row, cells); });
    return all;
}

void StringGrid::setMode(Mode mode)
{
    // Leaving Edit commits and closes an open editor first, so no editor stays up in a mode that
    // allows no typing.
    if (mode != Mode::Edit && m_editor) {
        commitData(m_editor);
        closeEditor(m_editor, QAbstractItemDelegate::NoHint);
    }
    m_mode = mode;
    setEditTriggers(mode == Mode::Edit ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                                             | QAbstractItemView::SelectedClicked
                                       : QAbstractItemView::NoEditTriggers);
    // The user can drag column widths in every mode but View.
    horizontalHeader()->setSectionResizeMode(mode == Mode::View ? QHeaderView::Fixed : QHeaderView::Interactive);
}

void StringGrid::setColumnReadOnly(int col, bool readOnly)
{
    m_readOnly[col] = readOnly;
}

bool StringGrid::isColumnEditable(int col) const
{
    // Line numbers belong to the grid; the spare column holds nothing.
    const int lastReal = int(m_setup.titles.size()) - 1;
    // With 5 titles, columns 1 to 4 can be edited; 0 and a spare column 5 cannot. A column of -1,
    // meaning no current cell, fails as well.
    return col >= 1 && col <= lastReal && !m_readOnly.value(col, false);
}

// Takes a table row, so 1 is the first line. A target outside the table is ignored, which lets
// callers aim at a row that may not exist. A move to a new cell runs selectCell() through
// currentChanged(); naming the cell that is already current does not.
void StringGrid::setCurrentCell(int col, int row)
{
    if (col < 0 || col >= lines().colCount() || row < 1 || row >= lines().rowCount())
        return;
    setCurrentIndex(m_model->index(row - 1, col));
}

int StringGrid::currentColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

// A table row, from 1 on, or -1 without a current cell.
int StringGrid::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() + 1 : -1;
}

// Asks the user, then changes the lines in one step. The row is read before the question, so the
// answer applies to the row the question named.
void StringGrid::runCommand(Command command)
{
    const int r = currentRow();
    if (r < 1)
        return;
    // The commands that name a row act only on a row that holds a line.
    const bool namesRow = command == Command::DiscardRow || command == Command::InsertRow
                          || command == Command::KeepOnlyRow;
    if (namesRow && !lines().holdsLine(r))
        return;
    if (!ask(questionText(command, modelOf(r)), m_setup.questionTitle))
        return;
    const GridLines::RowTest test = gapTest(command);
    switch (command) {
    case Command::DiscardRow:
        changeLines([&](GridLines &l) { l.deleteRow(r, test); });
        // Goes back to the first editable position of the same row number; if the table has become
        // too short for it, the current cell is left alone.
        setCurrentCell(1, r);
        break;
    case Command::InsertRow:
        // Both steps belong to one change, so listeners get one signal and never see the state
        // between them.
        changeLines([&](GridLines &l) {
            l.compact(test);
            l.insertRow(r);
        });
        break;
    case Command::KeepOnlyRow:
        changeLines([&](GridLines &l) { l.keepOnly(r); });
        break;
    case Command::DiscardAbove:
        changeLines([&](GridLines &l) { l.dropAbove(r, test); });
        break;
    case Command::DiscardBelow:
        changeLines([&](GridLines &l) { l.dropBelow(r, test); });
        break;
    }
}

QString StringGrid::questionText(Command command, const QString &model)
{
    const QString named = QStringLiteral("<") + model + QStringLiteral(">");
    switch (command) {
    case Command::DiscardRow: return QStringLiteral("确定要放弃本行") + named + QStringLiteral("型号吗？");
    case Command::InsertRow: return QStringLiteral("确定要插入一行吗？");
    case Command::KeepOnlyRow: return QStringLiteral("确定要仅留") + named + QStringLiteral("本行记录吗？");
    case Command::DiscardAbove: return QStringLiteral("确定要放弃") + named + QStringLiteral("上面记录(不包含本行)吗？");
    case Command::DiscardBelow: return QStringLiteral("确定要放弃") + named + QStringLiteral("下面记录(不包含本行)吗？");
    }
    return {};
}

QColor StringGrid::clInfoBk()
{
    return QToolTip::palette().color(QPalette::ToolTipBase);
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    // A refusal is waiting for its box, so further keys must not alter the table meanwhile.
    if (!m_pendingRefusal.isEmpty()) {
        event->accept();
        return;
    }
    // Reached when the grid itself has the focus. It must come before handleGridKey(), which
    // leaves Ctrl combinations to the view.
    if (event->matches(QKeySequence::Paste)) {
        pasteIntoCurrentCell();
        event->accept();
        return;
    }
    if (handleGridKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_mode != Mode::Edit || m_armedColumn < 0) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    // Copied and disarmed before the signal, since a slot may move the current cell and so arm
    // another one.
    const int col = m_armedColumn;
    const int row = m_armedRow;
    m_armedColumn = m_armedRow = -1;
    emit pickRequested(col, row);
    // A further pick needs a fresh selection.
    setCurrentCell(m_setup.pickers.value(col, col - 1), row);
    event->accept();
}

void StringGrid::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popupEnabled || m_actions.isEmpty()) {
        // Leaves the event to the parent widget.
        event->ignore();
        return;
    }
    const WindowHold hold(this);
    m_popup->exec(event->globalPos());
}

// Mouse, keys and setCurrentCell() all pass here, so selectCell() needs no other caller.
void StringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        selectCell(current.column(), current.row() + 1);
}

// True means the key is used up. Called from keyPressEvent() and from the delegate's filter, so
// the rules are the same with and without an open editor.
bool StringGrid::handleGridKey(QKeyEvent *event)
{
    // The keys typed after a refused one go to its box, as they would if the
    // box were already up.
    if (!m_pendingRefusal.isEmpty())
        return true;
    switch (event->key()) {
    case Qt::Key_F8:
        pressF8();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pressEnter();
        return true;
    case Qt::Key_Down:
        // Shift+Down and the like stay with the view or the editor. The keypad flag is ignored, so
        // the keypad's arrow counts as plain Down.
        if (event->modifiers() & ~Qt::KeypadModifier)
            return false;
        pressDown();
        return true;
    default:
        break;
    }
    // A shortcut (Ctrl+V and the like) types nothing; what it brings is
    // screened where it lands.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    // Swallows just a printable character that the column refuses. An accepted one returns false
    // and goes on to open the editor or be typed; Backspace and other control characters pass too.
    return !text.isEmpty() && text.at(0).isPrint() && !keyAllowed(currentColumn(), text);
}

// Judges the key alone, not the text it would make: a second point in "1.2." passes here and is
// caught in editorTyped().
bool StringGrid::keyAllowed(int col, const QString &text) const
{
    return GridLines::accepts(keyFilter(col), text);
}

// Ctrl+V on a selected cell puts the clipboard's first line into it, as if
// typed over the cell; the column's filter decides as it does for keys.
void StringGrid::pasteIntoCurrentCell()
{
    const int c = currentColumn();
    const int r = currentRow();
    // The paste reaches the table without the model's flags(), so mode and column are checked
    // here.
    if (m_mode != Mode::Edit || r < 1 || !isColumnEditable(c))
        return;
    static const QRegularExpression lineBreak(QStringLiteral("[\\r\\n]"));
    // Cuts at the first CR or LF: "12\r\n34" gives "12".
    editorTyped(c, r, QGuiApplication::clipboard()->text().section(lineBreak, 0, 0));
}

// A refused paste or drop is dropped as a refused key is, with a word on why.
void StringGrid::showRefusal(int col, int row)
{
    QString why;
    switch (lines().filter(col)) {
    case KeyFilter::None: return;
    case KeyFilter::Digits: why = QStringLiteral("此处只能输入数字"); break;
    case KeyFilter::Decimal: why = QStringLiteral("此处只能输入数字和小数点"); break;
    case KeyFilter::SignedDecimal: why = QStringLiteral("此处只能输入数字、小数点和负号"); break;
    }
    const QRect at = visualRect(m_model->index(row - 1, col));
    QToolTip::showText(viewport()->mapToGlobal(at.bottomLeft()), why, this);
}

void StringGrid::selectCell(int col, int row)
{
    // pressF8() works only while this text is set, so by default F8 needs the key column to be
    // current and filled.
    if (col == m_setup.keyColumn)
        m_modelText = cell(col, row).trimmed();
    else if (!m_setup.modelTextSurvivesOtherColumns)
        m_modelText.clear();

    // Arms the cell for the next double click. With armedSurvivesOtherColumns it stays armed while
    // the user visits other columns.
    if (m_setup.pickers.contains(col)) {
        m_armedColumn = col;
        m_armedRow = row;
    } else if (!m_setup.armedSurvivesOtherColumns) {
        m_armedColumn = m_armedRow = -1;
    }

    // Fills only a row that holds no line yet, and from row 2 on, because row 1 has just the
    // titles above it.
    if (m_mode == Mode::Edit && !m_setup.copyDownColumns.isEmpty() && row >= 2 && !lines().holdsLine(row))
        changeLines([&](GridLines &l) { l.copyDown(row, m_setup.copyDownColumns); });

    // Comes last, so listeners find the armed cell, the model text and the copied cells in place.
    emit cellSelected(col, row);
}

void StringGrid::pressEnter()
{
    const int c = currentColumn();
    const int r = currentRow();
    // With 5 titles and a spare column, wrap is 5: Enter in columns 1 to 3 moves right, in column
    // 4 it appends a row and returns to column 1, and in column 5 it does nothing.
    const int wrap = lines().colCount() - 1;
    if (r < 1 || c >= wrap)
        return;
    if (c + 1 < wrap) {
        setCurrentCell(c + 1, r);
        return;
    }
    appendRow();
    setCurrentCell(1, m_setup.enterWrapsToNextRow ? r + 1 : r);
}

void StringGrid::pressDown()
{
    const int r = currentRow();
    if (r < 1)
        return;
    // Before the move, because setCurrentCell() ignores a row that does not exist yet.
    appendRow();
    setCurrentCell(1, r + 1);
}

void StringGrid::pressF8()
{
    const int r = currentRow();
    if (!m_f8Enabled || m_modelText.isEmpty() || r < 1)
        return;
    if (!ask(QStringLiteral("确认要删除记录吗？"), QStringLiteral("确认")))
        return;
    // The same test as the menu's DiscardRow, so both ways of deleting treat gaps alike.
    const GridLines::RowTest test = gapTest(Command::DiscardRow);
    changeLines([&](GridLines &l) { l.deleteRow(r, test); });
}

void StringGrid::editorTyped(int col, int row, const QString &text)
{
    // What gets past the key filter (a paste, a drop, an input method) is
    // screened here; the editor then shows the cell as it still is. A text
    // that can no longer be a number ("1.2.") or that passes what the column
    // holds is refused with its cause, so the row's arithmetic never works
    // from a part of it. A cell the program filled past that limit may
    // still be shortened.
    const std::optional<typednumber::Kind> kind = numberKind(lines().filter(col));
    // Only text the filter accepts is tested as a number. Typing a second point after "1.2" is
    // refused with a box and the cell keeps "1.2"; a text with characters the filter refuses falls
    // through to setText() and gets the tooltip.
    if (kind && lines().accepts(col, text)
        && (!typednumber::canBecomeNumber(text, *kind)
            || !typednumber::editFits(cell(col, row), text, *kind))) {
        refreshEditor();
        const QString cause = typednumber::cause(text, *kind);
        refuseLater(cause.isEmpty() ? conversion::notANumber(text) : cause);
        return;
    }
    if (!m_model->setText(col, row, text)) {
        refreshEditor();
        showRefusal(col, row);
        return;
    }
    // The cell is already written when the signals go out, so a slot can compute from the row as
    // it now stands.
    emit cellEdited(col, row);
    emit linesChanged();
}

// The box of a refused text waits until the key or the commit that brought
// the text has returned: a box takes the window's focus, which closes the
// cell editor, and an editor closed while it is still handling its own key
// would be deleted under it.
void StringGrid::refuseLater(const QString &cause)
{
    // The first cause wins; a second refusal before the box is up would only stack another box.
    if (!m_pendingRefusal.isEmpty())
        return;
    m_pendingRefusal = cause;
    QMetaObject::invokeMethod(this, &StringGrid::showPendingRefusal, Qt::QueuedConnection);
}

void StringGrid::showPendingRefusal()
{
    // Emptied before the box opens, because the keys stay blocked as long as a cause is set.
    const QString cause = std::exchange(m_pendingRefusal, QString());
    if (!cause.isEmpty())
        msgbox::error(this, conversion::boxText(cause));
}

// Puts the table's text back into the open editor. QLineEdit::setText() does not emit textEdited,
// so this does not lead back into editorTyped().
void StringGrid::refreshEditor()
{
    auto *line = qobject_cast<QLineEdit *>(m_editor.data());
    if (!line || !currentIndex().isValid())
        return;
    const QString text = currentIndex().data(Qt::EditRole).toString();
    if (line->text() != text)
        line->setText(text);
}

GridLines::RowTest StringGrid::gapTest(Command command) const
{
    // A command without a test in the setup yields an empty one, and the table's own key test
    // takes its place.
    const GridLines::RowTest test = m_setup.gapTests.value(command);
    return test ? test : lines().keyTest();
}

QString StringGrid::modelOf(int row) const
{
    return cell(m_setup.modelColumn, row).trimmed();
}

bool StringGrid::ask(const QString &text, const QString &title)
{
    return msgbox::question(this, title, text, msgbox::Icon::Information);
}
