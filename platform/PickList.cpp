/*
 * Builds the widgets the list pickers share: a search row, a busy label, a read-only list and an
 * exit button, which layOutPicker stacks in the dialog. read() wraps the step that fetches rows,
 * fillGrid and appendRows put them in a grid, and readMoreAtEnd tells when the next page is due;
 * makePagedList leaves the paging to its model. No state is kept here between calls.
 */
#include "PickList.h"

#include "DocumentWindowParts.h"
#include "MessageService.h"
#include "PagedQueryModel.h"
#include "Sql.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace picklist {

QLineEdit *makeSearchEdit(QLabel *label, QWidget *parent, const QString &objectName)
{
    return docwindow::makeEdit(parent, objectName, label);
}

QPushButton *makeSearchButton(QLineEdit *edit, const QString &caption, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(true);
    docwindow::enterMovesFocus(edit, button);
    return button;
}

SearchBox makeSearchBox(QWidget *parent, const SearchBoxSetup &setup)
{
    SearchBox search{new QGroupBox(parent), nullptr, nullptr};
    if (!setup.boxName.isEmpty())
        search.box->setObjectName(setup.boxName);
    auto *label = new QLabel(setup.label, search.box);
    search.edit = makeSearchEdit(label, search.box, setup.editName);
    auto *row = new QHBoxLayout(search.box);
    row->addWidget(label);
    row->addWidget(search.edit, 1);
    if (!setup.buttonName.isEmpty()) {
        search.button = makeSearchButton(search.edit, QStringLiteral("查询"), setup.buttonName, search.box);
        row->addWidget(search.button);
    }
    return search;
}

QLabel *makeBusyPanel(QWidget *parent, const QString &text)
{
    auto *panel = new QLabel(text, parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    // Hidden explicitly, so showing the parent window does not show the panel with it.
    panel->hide();
    return panel;
}

bool read(QWidget *owner, QLabel *busyPanel, const std::function<void()> &readRows)
{
    try {
        // The guard lives only inside the try block, so when readRows() throws, unwinding ends it
        // before the handler opens its message. Only DbError becomes false; other exceptions reach
        // the caller.
        docwindow::Busy busy(busyPanel);
        readRows();
    } catch (const DbError &e) {
        msgbox::error(owner, e);
        return false;
    }
    return true;
}

void setUpListView(QTableView *view, const QString &accessibleName)
{
    view->setObjectName(QStringLiteral("DBGridEh1"));
    view->setAccessibleName(accessibleName);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->verticalHeader()->hide();
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
}

QTableWidget *makeListGrid(QWidget *parent, const QStringList &titles, const QString &accessibleName,
                           const std::function<void()> &pick)
{
    auto *grid = new QTableWidget(0, int(titles.size()), parent);
    setUpListView(grid, accessibleName);
    grid->setHorizontalHeaderLabels(titles);
    grid->horizontalHeader()->setStretchLastSection(true);
    if (pick)
        QObject::connect(grid, &QTableWidget::cellDoubleClicked, grid, [grid, pick](int row, int column) {
            // Made current first, because pick() takes no arguments and has to learn the row from
            // the grid.
            grid->setCurrentCell(row, column);
            pick();
        });
    return grid;
}

QTableView *makePagedList(QWidget *parent, PagedQueryModel *rows, const QStringList &titles,
                          const QString &accessibleName, const std::function<void()> &pick)
{
    auto *view = new QTableView(parent);
    rows->setTitles(titles);
    // The view does not take ownership of the model, so rows must stay alive as long as the list
    // uses it.
    view->setModel(rows);
    setUpListView(view, accessibleName);
    view->horizontalHeader()->setStretchLastSection(true);
    // The window is looked up when a read fails, not now, since the view may have been moved into
    // another parent by then.
    QObject::connect(rows, &PagedQueryModel::readFailed, view,
                     [view](const QString &text) { msgbox::error(view->window(), text); });
    if (pick)
        QObject::connect(view, &QTableView::doubleClicked, view, [view, pick](const QModelIndex &index) {
            view->setCurrentIndex(index);
            pick();
        });
    return view;
}

void fillGrid(QTableWidget *grid, const QList<QStringList> &rows, CurrentCell current)
{
    grid->clearContents(); // resets the model: no current cell, no selection
    // The rows must exist before setItem can fill them. The grid owns the items; a row with fewer
    // texts than columns leaves its last cells without one, so item() gives null there.
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    if (current == CurrentCell::FirstRow && !rows.isEmpty())
        grid->setCurrentCell(0, 0);
}

void appendRows(QTableWidget *grid, const QList<QStringList> &rows)
{
    // With 50 rows present and 20 new ones, the grid grows to 70 and the texts go into rows 50 to
    // 69.
    const int first = grid->rowCount();
    grid->setRowCount(first + int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->setItem(first + r, c, new QTableWidgetItem(rows[r][c]));
}

void readMoreAtEnd(QAbstractItemView *view, const std::function<void()> &more)
{
    QScrollBar *bar = view->verticalScrollBar();
    QObject::connect(bar, &QScrollBar::valueChanged, view, [bar, more](int value) {
        if (value == bar->maximum())
            more();
    });
    // A shown list whose rows do not yet fill it has nothing to scroll.
    QObject::connect(bar, &QScrollBar::rangeChanged, view, [view, bar, more](int, int maximum) {
        if (view->isVisible() && maximum == 0)
            more();
    });
}

QPushButton *makeExitButton(QWidget *parent, const QString &caption, const QString &objectName)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    // Qt makes push buttons inside a dialog auto-default on its own, so this has to be switched
    // off explicitly.
    button->setAutoDefault(false);
    return button;
}

void layOutPicker(QDialog *dialog, QWidget *hint, QWidget *searchBox, QWidget *busyPanel, QWidget *list,
                  QPushButton *exit)
{
    auto *layout = new QVBoxLayout(dialog);
    for (QWidget *part : {hint, searchBox, busyPanel})
        if (part)
            layout->addWidget(part);
    // Unlike the parts above, list and exit are used without a null test and must be given.
    layout->addWidget(list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);
}

} // namespace picklist
