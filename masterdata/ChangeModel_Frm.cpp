/*
 * Searches the catalogue page by page, shows the group of a clicked result and opens dialogs on
 * that result. A search replaces m_results and keeps its criteria in m_searched, so that scrolling
 * to the end can continue the same search; grid row n is m_results[n] throughout. Clicking a
 * result copies it to m_remembered, which decides the buttons, the group query and what the
 * dialogs receive. Clicks in the group grid change only the values displayed beside it. The
 * dialogs are modeless, and an edit comes back through modelReplaced().
 */
#include "ChangeModel_Frm.h"

#include "DocumentWindowParts.h"
#include "FocusMoves.h"
#include "MessageService.h"
#include "ModelDialogs.h"
#include "NumberText.h"
#include "PagedQueryModel.h"
#include "PickList.h"
#include "Sql.h"
#include "Tdm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString infoTitle = QStringLiteral("系统信息");

// Ties a catalogue column to its heading, so that headings and cells are produced from the same
// table and cannot get out of step.
struct GridColumn {
    ModelColumn column;
    const char *title;
};

// The order here is the order on screen. makeGrid() and cellsOf() both walk this array, so an
// entry added or moved changes heading and cells alike.
const GridColumn resultColumns[] = {
    {ModelColumn::XH, "型号"},         {ModelColumn::PP, "品牌"},           {ModelColumn::NJ, "内径(mm)"},
    {ModelColumn::WJ, "外径(mm)"},     {ModelColumn::K, "宽度(mm)"},        {ModelColumn::JG, "含税单价"},
    {ModelColumn::BHSJG, "不含税单价"}, {ModelColumn::BZ, "备注"},           {ModelColumn::QT, "其它尺寸"},
    {ModelColumn::WB, "币种"},         {ModelColumn::ZL, "重量"},           {ModelColumn::ZLBH, "图号"},
};

const GridColumn groupColumns[] = {{ModelColumn::XH, "型号"}, {ModelColumn::PP, "品牌"}};

// Takes the array by reference so that N is deduced from it: the 12 entries of resultColumns give
// 12 grid columns. The grid is read-only and selects whole rows, because the click handlers work
// with the row alone.
template <std::size_t N>
QTableWidget *makeGrid(const GridColumn (&columns)[N], const QString &objectName, QWidget *parent)
{
    auto *grid = new QTableWidget(0, int(N), parent);
    grid->setObjectName(objectName);
    QStringList titles;
    for (const GridColumn &c : columns)
        titles << QString::fromUtf8(c.title);
    grid->setHorizontalHeaderLabels(titles);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// Turns rows into texts in the order of the column table. A fresh fill and an appended page both
// use it, so later pages line up with the first.
template <std::size_t N>
QList<QStringList> cellsOf(const GridColumn (&columns)[N], const QList<ModelRow> &rows)
{
    QList<QStringList> cells;
    for (const ModelRow &row : rows) {
        QStringList texts;
        for (const GridColumn &c : columns)
            texts << row.value(c.column);
        cells << texts;
    }
    return cells;
}

template <std::size_t N>
void fillGrid(QTableWidget *grid, const GridColumn (&columns)[N], const QList<ModelRow> &rows)
{
    grid->clearContents();
    // Appending starts from an empty grid, which keeps the grid row equal to the index in the
    // list.
    grid->setRowCount(0);
    picklist::appendRows(grid, cellsOf(columns, rows));
}

// Uses two neighbouring grid cells, caption and edit, which is why callers pass columns 0, 2 and
// 4. The widgets get their parent from the layout.
QLineEdit *labelledEdit(QGridLayout *layout, int row, int column, const QString &label, const QString &objectName)
{
    auto *caption = new QLabel(label);
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setAccessibleName(label);
    caption->setBuddy(edit);
    layout->addWidget(caption, row, column);
    layout->addWidget(edit, row, column + 1);
    return edit;
}

QPushButton *button(const QString &caption, const QString &objectName)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(objectName);
    // A push button in a dialog is auto-default unless told otherwise, and Enter in an edit would
    // then press one; here Enter is needed to move between the edits or start the search.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Reads dm at once, so the data module must exist before this constructor is used.
TChangeModel_Frm::TChangeModel_Frm(QWidget *parent)
    : TChangeModel_Frm(dm->Database1, parent)
{
}

TChangeModel_Frm::TChangeModel_Frm(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("ChangeModel_Frm"));
    setWindowTitle(QStringLiteral("型号对换"));

    // 查询条件
    auto *criteria = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *criteriaLayout = new QGridLayout(criteria);
    modelEdit = labelledEdit(criteriaLayout, 0, 0, QStringLiteral("型号："), QStringLiteral("modelEdit"));
    brandEdit = labelledEdit(criteriaLayout, 0, 2, QStringLiteral("品牌："), QStringLiteral("brandEdit"));
    innerEdit = labelledEdit(criteriaLayout, 1, 0, QStringLiteral("内径："), QStringLiteral("innerEdit"));
    outerEdit = labelledEdit(criteriaLayout, 1, 2, QStringLiteral("外径："), QStringLiteral("outerEdit"));
    widthEdit = labelledEdit(criteriaLayout, 1, 4, QStringLiteral("宽度："), QStringLiteral("widthEdit"));
    remarkEdit = labelledEdit(criteriaLayout, 0, 4, QStringLiteral("备注信息："), QStringLiteral("remarkEdit"));
    exactRadio = new QRadioButton(QStringLiteral("精确查询"));
    exactRadio->setObjectName(QStringLiteral("exactRadio"));
    fuzzyRadio = new QRadioButton(QStringLiteral("模糊查询"));
    fuzzyRadio->setObjectName(QStringLiteral("fuzzyRadio"));
    // Both radio buttons end up as children of the criteria box and so exclude each other, which
    // is why searchButtonClick() has to read only exactRadio.
    fuzzyRadio->setChecked(true);
    auto *searchButton = button(QStringLiteral("查询"), QStringLiteral("searchButton"));
    auto *exitButton = button(QStringLiteral("退出"), QStringLiteral("exitButton"));
    auto *criteriaButtons = new QHBoxLayout;
    criteriaButtons->addWidget(exactRadio);
    criteriaButtons->addWidget(fuzzyRadio);
    criteriaButtons->addStretch();
    criteriaButtons->addWidget(searchButton);
    criteriaButtons->addWidget(exitButton);
    criteriaLayout->addLayout(criteriaButtons, 2, 0, 1, 6);

    // 查询结果
    auto *results = new QGroupBox(QStringLiteral("查询结果"), this);
    resultGrid = makeGrid(resultColumns, QStringLiteral("resultGrid"), results);
    resultGrid->setAccessibleName(results->title());
    resultGrid->setEnabled(false);
    auto *resultsLayout = new QVBoxLayout(results);
    resultsLayout->addWidget(resultGrid);

    // 型号对换
    auto *interchange = new QGroupBox(QStringLiteral("型号对换"), this);
    groupGrid = makeGrid(groupColumns, QStringLiteral("groupGrid"), interchange);
    groupGrid->setAccessibleName(interchange->title());
    auto *values = new QGridLayout;
    // The position in this list is the row in the layout. An empty caption means that the value
    // stands alone, as for XH and PP.
    const QList<std::pair<ModelColumn, QString>> shown = {
        {ModelColumn::XH, QString()},
        {ModelColumn::PP, QString()},
        {ModelColumn::JG, QStringLiteral("含税价：")},
        {ModelColumn::BHSJG, QStringLiteral("不含税价：")},
        {ModelColumn::WB, QStringLiteral("价格币种：")},
        {ModelColumn::NJ, QStringLiteral("内径：")},
        {ModelColumn::WJ, QStringLiteral("外径：")},
        {ModelColumn::K, QStringLiteral("宽度：")}};
    for (int i = 0; i < shown.size(); ++i) {
        const QString name = QStringLiteral("group") + modelColumnName(shown[i].first);
        QLabel *value = nullptr;
        if (!shown[i].second.isEmpty()) {
            auto *caption = new QLabel(shown[i].second);
            value = docwindow::makeValue(caption, nullptr, name, QString());
            values->addWidget(caption, i, 0);
        } else {
            value = new QLabel;
            value->setObjectName(name);
        }
        values->addWidget(value, i, 1);
        // Keyed by column, so that showGroupRow() can fill the labels without knowing how they are
        // laid out.
        m_groupValues.insert(shown[i].first, value);
    }
    addModelButton = button(QStringLiteral("添加型号"), QStringLiteral("addModelButton"));
    addChangeButton = button(QStringLiteral("新增对换型号"), QStringLiteral("addChangeButton"));
    editModelButton = button(QStringLiteral("编辑型号"), QStringLiteral("editModelButton"));
    pictureButton = button(QStringLiteral("显示图形"), QStringLiteral("pictureButton"));
    // These three work on the remembered model and wait for a click on a result; adding a model
    // needs none, so its button stays enabled.
    addChangeButton->setEnabled(false);
    editModelButton->setEnabled(false);
    pictureButton->setEnabled(false);
    auto *actions = new QVBoxLayout;
    for (QPushButton *b : {addModelButton, addChangeButton, editModelButton, pictureButton})
        actions->addWidget(b);
    actions->addStretch();
    auto *interchangeLayout = new QHBoxLayout(interchange);
    interchangeLayout->addWidget(groupGrid, 1);
    interchangeLayout->addLayout(values, 1);
    interchangeLayout->addLayout(actions);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(criteria);
    layout->addWidget(results, 2);
    layout->addWidget(interchange, 1);
    resize(780, 600);

    connect(searchButton, &QPushButton::clicked, this, &TChangeModel_Frm::searchButtonClick);
    connect(exitButton, &QPushButton::clicked, this, &TChangeModel_Frm::exitButtonClick);
    connect(resultGrid, &QTableWidget::cellClicked, this, [this](int row, int) { resultGridCellClick(row); });
    picklist::readMoreAtEnd(resultGrid, [this] { readNextPage(); });
    connect(groupGrid, &QTableWidget::cellClicked, this, [this](int row, int) { groupGridCellClick(row); });
    connect(addModelButton, &QPushButton::clicked, this, &TChangeModel_Frm::addModelClick);
    connect(addChangeButton, &QPushButton::clicked, this, &TChangeModel_Frm::addChangeModelClick);
    connect(editModelButton, &QPushButton::clicked, this, &TChangeModel_Frm::editModelClick);
    connect(pictureButton, &QPushButton::clicked, this, &TChangeModel_Frm::showPictureClick);
    // Enter follows two chains, each ending in a search: model, brand, search and inner, outer,
    // width, search.
    connect(modelEdit, &QLineEdit::returnPressed, brandEdit, [this] { focus::moveTo(brandEdit); });
    connect(brandEdit, &QLineEdit::returnPressed, this, &TChangeModel_Frm::searchButtonClick);
    connect(innerEdit, &QLineEdit::returnPressed, outerEdit, [this] { focus::moveTo(outerEdit); });
    connect(outerEdit, &QLineEdit::returnPressed, widthEdit, [this] { focus::moveTo(widthEdit); });
    connect(widthEdit, &QLineEdit::returnPressed, this, &TChangeModel_Frm::searchButtonClick);
}

void TChangeModel_Frm::searchButtonClick()
{
    ModelSearch criteria;
    criteria.exact = exactRadio->isChecked();
    criteria.model = modelEdit->text();
    criteria.brand = brandEdit->text();
    criteria.inner = innerEdit->text();
    criteria.outer = outerEdit->text();
    criteria.width = widthEdit->text();
    criteria.remark = remarkEdit->text();
    try {
        // If searchPage() throws, nothing is assigned, so the rows, the grid and m_searched still
        // belong to the previous search.
        m_results = ModelCatalogue(m_db).searchPage(criteria, 0, PagedQueryModel::defaultPageSize);
    } catch (const NotANumber &e) {
        msgbox::error(this, e.message());
        return;
    } catch (const DbError &e) {
        msgbox::error(this, e);
        return;
    }
    // Kept for readNextPage(), which must not read the edits: the user may have changed them
    // since, and pages of two different searches would be mixed.
    m_searched = criteria;
    // A page that is not full is the last. With exactly two full pages of matches, a third read
    // returns nothing and ends the list.
    m_allRead = m_results.size() < PagedQueryModel::defaultPageSize;
    fillGrid(resultGrid, resultColumns, m_results);
    // The remembered model and its group are untouched by a new search; they change with the next
    // click on a result.
    resultGrid->setEnabled(!m_results.isEmpty());
    if (m_results.isEmpty())
        msgbox::info(this, infoTitle, QStringLiteral("没有找到相应的记录! "), msgbox::Icon::Information);
}

void TChangeModel_Frm::readNextPage()
{
    if (m_allRead)
        return;
    QList<ModelRow> page;
    try {
        // The number of rows already held is the offset of the next page, so m_results must
        // contain just the rows read for m_searched.
        page = ModelCatalogue(m_db).searchPage(m_searched, int(m_results.size()), PagedQueryModel::defaultPageSize);
    } catch (const DbError &e) {
        // Stops further reading before the message appears; otherwise each scroll to the end would
        // repeat the failing query and its message. The next successful search sets the flag anew.
        m_allRead = true;
        msgbox::error(this, e);
        return;
    }
    m_allRead = page.size() < PagedQueryModel::defaultPageSize;
    m_results << page;
    // Only the new page is added, so the rows already in the grid stay where they are and grid row
    // n is still m_results[n].
    picklist::appendRows(resultGrid, cellsOf(resultColumns, page));
}

void TChangeModel_Frm::resultGridCellClick(int row)
{
    if (row < 0 || row >= m_results.size())
        return;
    resultGrid->selectRow(row);
    // A copy, so it remains valid when a later search replaces m_results.
    m_remembered = m_results[row];
    // A row without a model text can be neither edited nor given an interchange model, and the
    // picture depends on ZLBH alone, so a row may allow one and not the other.
    const bool hasModel = !m_remembered.value(ModelColumn::XH).isEmpty();
    editModelButton->setEnabled(hasModel);
    addChangeButton->setEnabled(hasModel);
    pictureButton->setEnabled(!m_remembered.value(ModelColumn::ZLBH).isEmpty());
    try {
        m_group = ModelCatalogue(m_db).group(m_remembered.value(ModelColumn::ID));
    } catch (const DbError &e) {
        // Emptied so that the group of the previously clicked model is not left standing beside
        // the new one.
        m_group.clear();
        msgbox::error(this, e);
    }
    fillGrid(groupGrid, groupColumns, m_group);
    // The first member is shown without a click; -1 stands for an empty group and blanks the
    // values.
    showGroupRow(m_group.isEmpty() ? -1 : 0);
}

void TChangeModel_Frm::groupGridCellClick(int row)
{
    if (row < 0 || row >= m_group.size())
        return;
    groupGrid->selectRow(row);
    showGroupRow(row);
}

void TChangeModel_Frm::showGroupRow(int row)
{
    // For a negative row a default ModelRow takes the place of the member, so the labels are
    // overwritten rather than left with the last group's texts.
    const ModelRow shown = row >= 0 ? m_group.value(row) : ModelRow();
    for (auto it = m_groupValues.cbegin(); it != m_groupValues.cend(); ++it)
        it.value()->setText(shown.value(it.key()));
}

// The dialog deletes itself when closed, so the returned pointer is good only until then. As
// show() does not block, this window stays usable and several dialogs can be open at once.
QWidget *TChangeModel_Frm::openModeless(QDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

// The user may have clicked another result while the dialog was open; comparing the whole row
// makes sure that only the model that was edited is replaced. The rows in m_results and the grid
// keep their old values until the next search.
void TChangeModel_Frm::modelReplaced(const ModelRow &before, const ModelRow &after)
{
    if (m_remembered == before)
        m_remembered = after;
}

QWidget *TChangeModel_Frm::addModelClick()
{
    return openModeless(new TAddModel_Frm(m_db, this));
}

QWidget *TChangeModel_Frm::editModelClick()
{
    // The dialog is given the model remembered at this moment; a later click on another result
    // does not redirect the signal connected below.
    auto *dialog = new TAddModify_Frm(m_db, m_remembered, this);
    connect(dialog, &TModelDialog::modelReplaced, this, &TChangeModel_Frm::modelReplaced);
    return openModeless(dialog);
}

QWidget *TChangeModel_Frm::addChangeModelClick()
{
    return openModeless(new TAddChangeModel_Frm(m_db, m_remembered, this));
}

QWidget *TChangeModel_Frm::showPictureClick()
{
    // The text is not empty when the button is used, since resultGridCellClick() disables it for a
    // row without ZLBH.
    return openModeless(new TModelPicture_Frm(m_remembered.value(ModelColumn::ZLBH), this));
}

void TChangeModel_Frm::exitButtonClick()
{
    close();
}
