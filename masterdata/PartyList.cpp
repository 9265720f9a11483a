/*
 * Runs the list window of customers or suppliers around one grid, which a search fills from the
 * database or the add dialog fills with new parties. A search writes just its first page and
 * leaves the rest described in m_unread; scrolling, or a call that reads or writes a cell further
 * down, fetches the missing pages through readUpTo. Methods here count grid rows from 1, with the
 * header as row 0, while the table widget counts from 0. m_pending counts the unsaved additions at
 * the top of the grid, and m_loaded, m_editing and m_settled steer the buttons, double-clicks and
 * the question on closing.
 */
#include "PartyList.h"

#include "ConversionText.h"
#include "CompanyRecord.h"
#include "DocumentWindowParts.h"
#include "FailureCause.h"
#include "Frm_lookup_picker.h"
#include "MessageService.h"
#include "NumberText.h"
#include "PagedQueryModel.h"
#include "PartyPrint.h"
#include "PartyRecords.h"
#include "PickList.h"
#include "Sql.h"
#include "report/ReportDesigner.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kSystemInfo = QStringLiteral("系统信息");
// Grid columns follow the cells of a PartyRow one to one, so these positions hold for both.
constexpr int kIdColumn = 18;
constexpr int kBalanceColumn = 19;
constexpr int kInitialRows = 100; // below the header

struct ListTexts {
    QString caption;
    QString searchButton;
    QStringList infoCaptions;
    QString hint;
    QString deleted;
    QString deleteFailed;
    QString printFailed;
    QString nothingToPrint;
};

// infoCaptions must match kInfoColumns in number and order, because buildWindow makes one label
// per caption and selectCell fills the labels by index.
ListTexts textsOf(PartyKind kind)
{
    if (kind == PartyKind::Customer)
        return {QStringLiteral("新增客户"),
                QStringLiteral("确定"),
                {QStringLiteral("开户银行："), QStringLiteral("用户现金："), QStringLiteral("信用额："),
                 QStringLiteral("用户帐号："), QStringLiteral("公司税号：")},
                QStringLiteral("操作说明：修改客户信息请双击客户名称  ！                 "),
                QStringLiteral("操作成功,该客户已删除! "),
                QStringLiteral("对不起！删除失败! "),
                QStringLiteral("你执行失败! "),
                QStringLiteral("请填写信息，然后在保存! ")};
    return {QStringLiteral("新增供应商"),
            QStringLiteral("查询"),
            {QStringLiteral("开户银行： "), QStringLiteral("用户现金："), QStringLiteral("信用额："),
             QStringLiteral("银行帐号："), QStringLiteral("公司税号：")},
            QStringLiteral("操作说明： 修改供应商信息请双击供应商名称 ！                    "),
            QStringLiteral("删除成功! "),
            QStringLiteral("删除失败! "),
            QStringLiteral("你保存失败! "),
            QStringLiteral("请填写信息，然后在打印! ")};
}

// The columns the information group shows, in its order.
const QStringList kInfoColumns{QStringLiteral("bankname"), QStringLiteral("cash"), QStringLiteral("honortotal"),
                               QStringLiteral("banknumber"), QStringLiteral("noth")};

// The id and the balance are never typed; the credit cells take only what a
// number is made of.
class CellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int column = index.column();
        // Returning no editor keeps the cell closed to typing even while the grid is editable.
        if (column == kIdColumn || column == kBalanceColumn)
            return nullptr;
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto *line = qobject_cast<QLineEdit *>(editor);
        // Columns 16 and 17 are the two credit cells. The validator belongs to the editor and goes
        // with it; it limits the characters, and PartyRecords checks the values on saving and
        // printing.
        if (line && (column == 16 || column == 17)) {
            static const QRegularExpression numberKeys(QStringLiteral("[-0-9.]*"));
            line->setValidator(new QRegularExpressionValidator(numberKeys, line));
        }
        return editor;
    }
};

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TPartyList::TPartyList(PartyKind kind, Database &db, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_db(db)
    , m_kind(kind)
    , m_snapshot(kind)
{
    buildWindow();
}

void TPartyList::buildWindow()
{
    const ListTexts texts = textsOf(m_kind);
    setWindowTitle(texts.caption);

    auto *searchLabel = new QLabel(QStringLiteral("查询条件"), this);
    searchEdit = picklist::makeSearchEdit(searchLabel, this, QStringLiteral("searchEdit"));
    searchButton = picklist::makeSearchButton(searchEdit, texts.searchButton, QStringLiteral("searchButton"), this);
    auto *industryLabel = new QLabel(QStringLiteral("行业"), this);
    industryEdit = new QLineEdit(this);
    industryEdit->setObjectName(QStringLiteral("industryEdit"));
    industryEdit->setReadOnly(true);
    industryLabel->setBuddy(industryEdit);
    auto *regionLabel = new QLabel(QStringLiteral("地区"), this);
    regionEdit = new QLineEdit(this);
    regionEdit->setObjectName(QStringLiteral("regionEdit"));
    regionEdit->setReadOnly(true);
    regionLabel->setBuddy(regionEdit);
    auto *top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(searchEdit, 2);
    top->addWidget(searchButton);
    top->addSpacing(20);
    top->addWidget(industryLabel);
    top->addWidget(industryEdit, 1);
    top->addWidget(regionLabel);
    top->addWidget(regionEdit, 1);

    Panel1 = picklist::makeBusyPanel(this);

    StringGrid1 = new QTableWidget(kInitialRows, party::kColumnCount, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(texts.caption);
    StringGrid1->setHorizontalHeaderLabels(table().captions);
    StringGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    StringGrid1->verticalHeader()->hide();
    // The view does not take ownership of a delegate, so the grid is made its parent.
    StringGrid1->setItemDelegate(new CellDelegate(StringGrid1));
    StringGrid1->setStyleSheet(QStringLiteral("QTableWidget#StringGrid1 { gridline-color: rgb(0, 128, 255); }"));
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StringGrid1->installEventFilter(this);
    // Stays disabled until a search, 编辑 or, for customers, 新增 enables it.
    StringGrid1->setEnabled(false);
    setGridEditable(false);
    connect(StringGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) {
                // The signal gives -1 when there is no current cell. Otherwise the widget's row is
                // turned into the counting used here, so its row 0 becomes row 1.
                if (row >= 0 && column >= 0)
                    selectCell(row + 1, column);
            });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { gridDoubleClick(); });
    connect(StringGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { readVisibleRows(); });
    // A taller window or a new row count can bring more rows into view without moving the scroll
    // value, so a change of range has to trigger the read as well.
    connect(StringGrid1->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { readVisibleRows(); });

    auto *info = new QGroupBox(this);
    info->setObjectName(QStringLiteral("bsSkinGroupBox2"));
    auto *infoLayout = new QGridLayout(info);
    const char *infoNames[] = {"infoBank", "infoCash", "infoLimit", "infoAccount", "infoTaxNo"};
    for (int i = 0; i < texts.infoCaptions.size(); ++i) {
        auto *caption = new QLabel(texts.infoCaptions[i], info);
        QLabel *value = docwindow::makeValue(caption, info, QLatin1String(infoNames[i]), QString());
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        infoLayout->addWidget(caption, i / 3, (i % 3) * 2);
        infoLayout->addWidget(value, i / 3, (i % 3) * 2 + 1);
        m_infoValues << value;
    }
    auto *hint = new QLabel(texts.hint, info);
    hint->setObjectName(QStringLiteral("hintLabel"));
    infoLayout->addWidget(hint, 2, 0, 1, 6);

    deleteButton = button(this, "deleteButton", QStringLiteral("删除"));
    editButton = button(this, "editButton", QStringLiteral("编辑"));
    addButton = button(this, "addButton", QStringLiteral("新增"));
    saveButton = button(this, "saveButton", QStringLiteral("保存"));
    cancelButton = button(this, "cancelButton", QStringLiteral("放弃"));
    printButton = button(this, "printButton", QStringLiteral("打印"));
    exitButton = button(this, "exitButton", QStringLiteral("退出"));
    connect(searchButton, &QPushButton::clicked, this, &TPartyList::searchClick);
    connect(deleteButton, &QPushButton::clicked, this, &TPartyList::deleteClick);
    connect(editButton, &QPushButton::clicked, this, &TPartyList::editClick);
    connect(addButton, &QPushButton::clicked, this, &TPartyList::addClick);
    connect(saveButton, &QPushButton::clicked, this, &TPartyList::saveClick);
    connect(cancelButton, &QPushButton::clicked, this, &TPartyList::cancelClick);
    connect(printButton, &QPushButton::clicked, this, &TPartyList::printClick);
    connect(exitButton, &QPushButton::clicked, this, &TPartyList::exitClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {deleteButton, editButton, addButton, saveButton, cancelButton, printButton, exitButton})
        buttons->addWidget(b);
    setButtons({}, {addButton, saveButton, cancelButton});
    installDesigner();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Panel1);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(info);
    layout->addLayout(buttons);
    resize(800, 560);
}

// --- the grid -----------------------------------------------------------

int TPartyList::gridRowCount() const
{
    // One more than the widget's own count, because the header counts as row 0. The last party row
    // is therefore gridRowCount() - 1.
    return StringGrid1->rowCount() + 1;
}

// Fetches pages until the given row is in the grid or the search has no more rows. The const cell
// readers call it, so reading a cell can run a query and show a database error.
void TPartyList::readUpTo(int row) const
{
    while (m_unread && m_unread->nextRow <= row) {
        UnreadRows &u = *m_unread;
        // The last page is cut to what is left: with nextRow 201 and lastRow 205 at most 5 rows
        // are asked for. While m_unread is set nextRow does not pass lastRow, so wanted is at
        // least 1; an empty page then counts as short and ends the reading before page.last() is
        // used.
        const int wanted = std::min(int(PagedQueryModel::defaultPageSize), u.lastRow - u.nextRow + 1);
        QList<PartyRow> page;
        try {
            page = PartyRecords(m_db, m_kind).searchAfter(u.text, u.afterKey, wanted);
        } catch (const DbError &e) {
            // Dropped before the message appears, so a repaint or scroll meanwhile cannot start
            // the same read again. The rows not read stay empty.
            m_unread.reset();
            msgbox::error(StringGrid1, e);
            return;
        }
        // Cells are put in directly, because setCellText would call readUpTo for a row that still
        // counts as unread and fetch the page again.
        for (const PartyRow &values : std::as_const(page)) {
            for (int c = 0; c < party::kColumnCount; ++c)
                putCellText(StringGrid1, u.nextRow, c, values.cell(c));
            ++u.nextRow;
        }
        // Fewer rows than the search counted: some were deleted meanwhile.
        if (page.size() < wanted || u.nextRow > u.lastRow)
            m_unread.reset();
        else
            u.afterKey = page.last().cell(0).toLongLong();
    }
}

void TPartyList::readVisibleRows() const
{
    if (!m_unread || !StringGrid1->isVisible())
        return;
    // Past the last row the grid has none to name: then all of them show.
    const int below = StringGrid1->rowAt(StringGrid1->viewport()->height() - 1);
    // rowAt counts from 0, so its row 24 is row 25 for readUpTo.
    readUpTo(below < 0 ? StringGrid1->rowCount() : below + 1);
}

// A cell without an item reads as empty, which lets putCellText leave empty cells without one.
QString TPartyList::cellText(int row, int column) const
{
    readUpTo(row);
    const QTableWidgetItem *item = StringGrid1->item(row - 1, column);
    return item ? item->text() : QString();
}

void TPartyList::setCellText(int row, int column, const QString &text)
{
    // Reads first, since a page arriving later would overwrite the new text.
    readUpTo(row);
    putCellText(StringGrid1, row, column, text);
}

void TPartyList::putCellText(QTableWidget *grid, int row, int column, const QString &text)
{
    QTableWidgetItem *item = grid->item(row - 1, column);
    // Empty text creates no item, so the blank rows of a large grid cost nothing; an existing item
    // is kept and just emptied.
    if (!item) {
        if (text.isEmpty())
            return;
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->setItem(row - 1, column, item);
    }
    item->setText(text);
}

PartyRow TPartyList::gridRow(int row) const
{
    PartyRow values(m_kind);
    for (int c = 0; c < party::kColumnCount; ++c)
        values.setCell(c, cellText(row, c));
    return values;
}

// Both column limits are inclusive. Callers narrow them to protect cells that their row does not
// hold, such as the balance.
void TPartyList::writeRow(int row, const PartyRow &values, int firstColumn, int lastColumn)
{
    for (int c = firstColumn; c <= lastColumn; ++c)
        setCellText(row, c, values.cell(c));
}

void TPartyList::clearRow(int row)
{
    for (int c = 0; c < party::kColumnCount; ++c)
        setCellText(row, c, QString());
}

// Empties the rows from the given one to the end and keeps the row count. The rows above are read
// in first, because they could no longer be fetched once m_unread is dropped; from row 1 there are
// none, so no query runs.
void TPartyList::clearRowsFrom(int row)
{
    // Rows not read yet would only be emptied again.
    readUpTo(row - 1);
    m_unread.reset();
    for (int r = row; r < gridRowCount(); ++r)
        clearRow(r);
}

bool TPartyList::rowBlank(int row) const
{
    // Column 0 is left out, as a leftover number there does not make the row a party.
    for (int c = 1; c < party::kColumnCount; ++c)
        if (!cellText(row, c).trimmed().isEmpty())
            return false;
    return true;
}

void TPartyList::ensureRows(int rows)
{
    if (StringGrid1->rowCount() < rows)
        StringGrid1->setRowCount(rows);
}

// Counts the rows from the top to the first one without a name, fetching pages as it goes. With
// names in rows 1, 2 and 4 the result is 2, so saveClick closes the gaps before it counts.
int TPartyList::filledRows() const
{
    const int name = table().position(QStringLiteral("name"));
    int k = 0;
    while (k + 1 < gridRowCount() && !cellText(k + 1, name).trimmed().isEmpty())
        ++k;
    return k;
}

// Entry i of the list is grid row i + 1, or the widget's row i. showBadNumber and the writing back
// of ids after a save rely on this.
QList<PartyRow> TPartyList::filledRowList() const
{
    QList<PartyRow> rows;
    for (int r = 1; r <= filledRows(); ++r)
        rows << gridRow(r);
    return rows;
}

// Moves every row up over the empty rows above it. A row counts as empty
// only when all its cells are, so a party without an industry is kept.
void TPartyList::closeGaps(bool renumber)
{
    // The walk goes to the last row, so pages still unread are fetched on the way.
    const int last = gridRowCount() - 1;
    for (int r = 1; r <= last; ++r) {
        if (!rowBlank(r))
            continue;
        int next = r + 1;
        while (next <= last && rowBlank(next))
            ++next;
        if (next > last)
            break;
        // Only one row moves at a time, and the place it leaves is the next gap. With parties in
        // rows 1, 2, 4 and 5, row 4 moves to 3 and then row 5 to 4. Column 0 does not travel
        // along; it gets the new row number when renumber is set.
        writeRow(r, gridRow(next), 1, party::kColumnCount - 1);
        clearRow(next);
        if (renumber)
            setCellText(r, 0, QString::number(r));
    }
}

// Double-clicks are not among the edit triggers, as gridDoubleClick uses them for the pickers and
// the modify dialog.
void TPartyList::setGridEditable(bool editable)
{
    StringGrid1->setEditTriggers(editable ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                          : QAbstractItemView::NoEditTriggers);
}

// A button named in neither list keeps its state, so callers list just the ones they change.
void TPartyList::setButtons(std::initializer_list<QPushButton *> on, std::initializer_list<QPushButton *> off)
{
    for (QPushButton *b : on)
        b->setEnabled(true);
    for (QPushButton *b : off)
        b->setEnabled(false);
}

void TPartyList::clearInfo()
{
    for (QLabel *value : m_infoValues)
        value->clear();
}

void TPartyList::selectCell(int row, int column)
{
    // gridDoubleClick gets no cell of its own; it works from the row and kind remembered here when
    // the cell became current.
    m_selectedRow = row;
    m_lastRow = row;
    if (column == 1) {
        m_lastKind = CellKind::Industry;
    } else if (column == 2) {
        m_lastKind = CellKind::Region;
    } else if (column == table().position(QStringLiteral("name"))) {
        m_lastKind = CellKind::Name;
        // The row is kept as the starting point of the modify dialog. The cells from 1 on include
        // the id, by which the change is saved.
        m_snapshot = PartyRow(m_kind);
        for (int c = 1; c < party::kColumnCount; ++c)
            m_snapshot.setCell(c, cellText(row, c).trimmed());
    } else {
        m_lastKind = CellKind::None;
    }
    for (int i = 0; i < kInfoColumns.size(); ++i)
        m_infoValues[i]->setText(cellText(row, table().position(kInfoColumns[i])));
    industryEdit->setText(cellText(row, 1));
    regionEdit->setText(cellText(row, 2));
}

bool TPartyList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = StringGrid1->currentRow();
        const int column = StringGrid1->currentColumn();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && row >= 0) {
            // Along the row; past the id, on to the next row's first column.
            if (column + 1 == kBalanceColumn) {
                // The grid grows by a row first, so there is a next row to go to even from the
                // last one. Column 1 is the first that is filled in, as column 0 holds the number.
                StringGrid1->setRowCount(StringGrid1->rowCount() + 1);
                StringGrid1->setCurrentCell(row + 1, 1);
            } else if (column + 1 < party::kColumnCount) {
                StringGrid1->setCurrentCell(row, column + 1);
            }
            return true;
        }
        if (key == Qt::Key_Down && row >= 0) {
            StringGrid1->setRowCount(StringGrid1->rowCount() + 1);
            StringGrid1->setCurrentCell(row + 1, 1);
            // Swallowed, or the table would act on the key as well and move down once more.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TPartyList::gridDoubleClick()
{
    // Pickers and the modify dialog open only after 编辑, and only once a cell has been selected.
    if (!m_editing || m_lastRow < 1)
        return;
    // A cancelled pick leaves the cell as it was.
    switch (m_lastKind) {
    case CellKind::Industry:
        if (const std::optional<QString> picked = Tcalling::pick(m_db, this))
            setCellText(m_lastRow, 1, picked->trimmed());
        break;
    case CellKind::Region:
        if (const std::optional<QString> picked = Taddressing::pick(m_db, this))
            setCellText(m_lastRow, 2, picked->trimmed());
        break;
    case CellKind::Name:
        if (const std::optional<PartyRow> saved = runModifyDialog(m_snapshot)) {
            // The dialog has already stored the change, so the grid just shows it. Columns 1 to 17
            // are written: the id does not change, and the dialog has no edit for the balance, so
            // writing on to 19 would lose the balance shown.
            writeRow(m_selectedRow, *saved, 1, 17);
            m_snapshot = *saved;
        }
        break;
    case CellKind::None:
        break;
    }
}

// --- the buttons --------------------------------------------------------

void TPartyList::searchClick()
{
    const bool customers = m_kind == PartyKind::Customer;
    // Suppliers get the grid enabled even if the search then finds nothing; for customers this
    // waits for a hit.
    if (!customers)
        StringGrid1->setEnabled(true);
    clearRowsFrom(1);
    m_loaded = false;
    Panel1->show();
    // Painted at once, because the queries below hold up the event loop and the panel would
    // otherwise not show before they end.
    Panel1->repaint();

    // The count sizes the grid; the first page fills it, the rest follows as
    // the grid shows it or anything reads it.
    const QString text = searchEdit->text();
    int count = 0;
    QList<PartyRow> rows;
    try {
        const PartyRecords records(m_db, m_kind);
        count = records.count(text);
        if (count > 0)
            rows = records.searchAfter(text, std::nullopt, PagedQueryModel::defaultPageSize);
    } catch (const DbError &e) {
        Panel1->hide();
        msgbox::error(this, e);
        return;
    }
    Panel1->hide();
    // Tests the rows and not the count, since the parties counted may be gone by the time the page
    // is read.
    if (rows.isEmpty()) {
        if (!customers)
            setButtons({editButton}, {addButton, saveButton, cancelButton, printButton});
        msgbox::info(this, kSystemInfo, QStringLiteral("没有找到相应的记录! "), msgbox::Icon::Information);
        return;
    }
    // Customers: the rows plus the header, at least 100; suppliers: the same
    // from 100 on, 101 below.
    const int gridRows = customers ? qMax(count + 1, 100) : (count + 1 >= 100 ? count + 1 : 101);
    // One is taken off because the widget does not count the header: 30 customers give 99 rows, 30
    // suppliers give 100, and 250 of either give 250.
    StringGrid1->setRowCount(gridRows - 1);
    for (int r = 0; r < rows.size(); ++r)
        writeRow(r + 1, rows[r], 0, party::kColumnCount - 1);
    // Set only when rows are left over, so nextRow starts at or below lastRow. If 120 were found
    // and the first page held 50, reading would go on at row 51 after the key of row 50.
    if (rows.size() < count)
        m_unread = UnreadRows{text, rows.last().cell(0).toLongLong(), int(rows.size()) + 1, count};

    if (customers)
        setButtons({cancelButton, printButton}, {addButton, saveButton});
    else
        setButtons({editButton, cancelButton, printButton}, {addButton, saveButton});
    m_settled = true;
    m_loaded = true;
    m_editing = false;
    StringGrid1->setEnabled(true);
    setGridEditable(false);
    // The scroll bar may have reported its new range before m_unread was set, so the rows in view
    // are requested here once more.
    readVisibleRows();
}

void TPartyList::editClick()
{
    // With search results in the grid 新增 and 保存 stay off; a stored party is changed through the
    // dialog that opens on its name.
    if (m_loaded)
        setButtons({cancelButton}, {addButton, saveButton});
    else
        setButtons({addButton, saveButton, cancelButton}, {});
    searchEdit->clear();
    industryEdit->clear();
    regionEdit->clear();
    m_editing = true;
    StringGrid1->setEnabled(true);
    setGridEditable(true);
}

void TPartyList::addClick()
{
    // Additions not saved yet stay; only what else the grid shows goes.
    clearRowsFrom(m_pending + 1);
    // Counted before the dialog opens, because the count is also the row the new party goes to.
    // With two additions waiting the third goes to row 3, and a cancelled dialog takes the count
    // back to 2.
    ++m_pending;
    ensureRows(m_pending);
    if (m_kind == PartyKind::Customer) {
        StringGrid1->setEnabled(true);
        setButtons({saveButton, cancelButton, printButton}, {});
    }
    if (const std::optional<PartyRow> added = runAddDialog())
        writeRow(m_pending, *added, 1, kIdColumn);
    else
        --m_pending;
}

void TPartyList::showBadNumber(int rowIndex, const QString &column, const QString &cause)
{
    const int position = table().position(column);
    // rowIndex counts from 0 in the checked list, which starts at the grid's first row, so it
    // serves as the widget's row without conversion.
    StringGrid1->setCurrentCell(rowIndex, position);
    msgbox::error(this, conversion::boxText(table().captions[position].trimmed() + cause));
}

void TPartyList::saveClick()
{
    const bool customers = m_kind == PartyKind::Customer;
    // Has to come before the count, which stops at the first row without a name and would leave
    // out parties below a gap.
    closeGaps(false);
    const int k = filledRows();
    if (k == 0) {
        msgbox::info(this, kSystemInfo, QStringLiteral("请填写信息，然后在保存! "));
        return;
    }
    const QList<PartyRow> rows = filledRowList();
    try {
        // Checked before the question to the user and before the insert, so a bad number stops the
        // whole save and leads to its cell.
        PartyRecords::checkNumbers(rows);
    } catch (const PartyBadNumber &e) {
        showBadNumber(e.row(), e.column(), e.cause());
        return;
    }
    if (!customers
        && !msgbox::question(this, QStringLiteral("提示"), QStringLiteral("确认要保存记录吗？"), msgbox::Icon::Information))
        return;

    QList<PartyRow> stored;
    try {
        // When this throws, the method returns with the grid and m_pending untouched, so the user
        // can correct the rows and save again.
        stored = PartyRecords(m_db, m_kind).insert(rows);
    } catch (const PartyIdTaken &) {
        msgbox::info(this, kSystemInfo, QStringLiteral("对不起！该已存在，不能在保存! "));
        return;
    } catch (const DbError &e) {
        msgbox::info(this, kSystemInfo,
                     withFailureCause(customers ? QStringLiteral("执行失败! ") : QStringLiteral("保存失败! "), e));
        return;
    }
    // The ids shown afterwards are those insert returned. Writing them by position relies on it
    // keeping the order of the rows it was given.
    for (int r = 0; r < stored.size(); ++r)
        setCellText(r + 1, kIdColumn, stored[r].id());

    m_pending = 0; // saved, so no longer pending
    setButtons({}, {saveButton, cancelButton, addButton});
    msgbox::info(this, kSystemInfo, customers ? QStringLiteral("执行成功! ") : QStringLiteral("保存成功! "));
    m_settled = true;
    m_editing = false;
    setGridEditable(false);
}

void TPartyList::deleteClick()
{
    const ListTexts texts = textsOf(m_kind);
    const int k = filledRows();
    if (k == 0) {
        msgbox::info(this, kSystemInfo, QStringLiteral("请保存后在删除! "));
        return;
    }
    if (!msgbox::question(this, QStringLiteral("提示"), QStringLiteral("确认要删除记录吗？"), msgbox::Icon::Information))
        return;
    // The selection must lie within the filled rows: a click on an empty row below them, or no
    // selection yet, ends here.
    if (m_selectedRow < 1 || m_selectedRow > k) {
        msgbox::info(this, kSystemInfo, QStringLiteral("请正确选中一条记录，然后在进行删除! "));
        return;
    }
    try {
        // Works by the id in the grid's row, so a failed removal leaves the grid as it was.
        PartyRecords(m_db, m_kind).remove(cellText(m_selectedRow, kIdColumn));
    } catch (const DbError &e) {
        msgbox::info(this, kSystemInfo, withFailureCause(texts.deleteFailed, e));
        return;
    }
    msgbox::info(this, kSystemInfo, texts.deleted);
    // Only the deleted party leaves the grid; the rows below move up.
    clearRow(m_selectedRow);
    // Unsaved additions fill rows 1 to m_pending, so taking out one of them shortens that block.
    // addClick would otherwise leave a gap before the next one.
    if (m_selectedRow <= m_pending)
        --m_pending;
    // Deleting row 2 of 4 moves rows 3 and 4 to 2 and 3, and column 0 takes those new numbers.
    closeGaps(true);
}

void TPartyList::cancelClick()
{
    const bool customers = m_kind == PartyKind::Customer;
    if (!msgbox::question(this, QStringLiteral("确认"),
                          customers ? QStringLiteral("你确认不保存记录吗？") : QStringLiteral("确认不保存记录吗？"),
                          msgbox::Icon::Information))
        return;
    clearRowsFrom(1);
    searchEdit->clear();
    industryEdit->clear();
    regionEdit->clear();
    if (customers)
        clearInfo();
    m_pending = 0;
    // Nothing is waiting to be saved after this, so closing the window does not ask again.
    m_settled = true;
    setButtons({deleteButton, editButton, searchButton}, {addButton, saveButton, cancelButton});
    m_loaded = false;
    m_editing = false;
    setGridEditable(false);
}

// Gives an empty name when there is no company record. A database error is left to the callers:
// printClick stops with a message, the layout designer goes on without the name.
QString TPartyList::companyName()
{
    const std::optional<CompanyRow> company = CompanyRecord(m_db).read();
    return company ? company->name : QString();
}

void TPartyList::printClick()
{
    const ListTexts texts = textsOf(m_kind);
    if (filledRows() == 0) {
        msgbox::info(this, kSystemInfo, texts.nothingToPrint);
        return;
    }
    QList<QVariantMap> printed;
    QString company;
    try {
        // Prints the filled rows of the grid as they stand, not a fresh read of the table; unread
        // pages are fetched on the way.
        printed = PartyRecords(m_db, m_kind).printRows(filledRowList());
    } catch (const PartyBadNumber &e) {
        showBadNumber(e.row(), e.column(), e.cause());
        return;
    } catch (const DbError &) {
        msgbox::info(this, kSystemInfo, texts.printFailed);
        return;
    }
    // Kept apart from the block above because a failure here shows the database error itself
    // instead of the general print message.
    try {
        company = companyName();
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    TPartyPrint(m_kind, printed, company).preview(this);
}

// F9 on 打印 opens the layout with the rows the grid shows.
void TPartyList::installDesigner()
{
    // The sample is built when the designer asks for it, so it holds the rows in the grid at that
    // moment and not those at construction.
    report::installDesignerKey(printButton, TPartyPrint::layoutPath(m_kind), [this] {
        report::ReportData sample;
        for (const PartyRow &row : filledRowList()) {
            QVariantMap values;
            for (const QString &column : table().printColumns()) {
                const std::optional<double> number = numbertext::parse(row.value(column));
                const bool numeric = column == party::creditDays || column == party::creditLimit;
                // The two credit columns go in as numbers where their text parses. Text that does
                // not is passed on unchanged, so a bad number does not keep the layout from
                // opening.
                values.insert(column, numeric && number ? QVariant(*number) : QVariant(row.value(column)));
            }
            sample.rows << values;
        }
        try {
            sample.values.insert(QStringLiteral("company"), companyName());
        } catch (const DbError &) {
            // The preview does without the company's name.
        }
        return sample;
    });
}

void TPartyList::exitClick()
{
    close();
}

void TPartyList::closeEvent(QCloseEvent *event)
{
    // m_settled is set by a search with hits, a successful save and a confirmed cancel. With none
    // of these since the last close, the user is asked, and a refusal keeps the window open.
    if (!m_settled
        && !msgbox::question(this, QStringLiteral("确认"), QStringLiteral("你确认不保存记录吗？"), msgbox::Icon::Question)) {
        event->ignore();
        return;
    }
    // Cleared so that, if the same window is shown again, it starts unsettled.
    m_settled = false;
    event->accept();
}
