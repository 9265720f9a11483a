#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class PagedQueryModel;
class QPushButton;
class QTableView;
class QTableWidget;
class QWidget;

// What the list pickers have in common: the search box, the busy panel shown
// while a search reads, the read-only list whose rows are picked whole, and
// the way they are stacked in the window.
namespace picklist {

// A search edit for this label: the label is its buddy and names it (without
// the label's padding blanks).
QLineEdit *makeSearchEdit(QLabel *label, QWidget *parent, const QString &objectName);

// The button that runs the search. Enter in the edit moves the focus onto
// it, and Enter on it searches, so a search never closes the window.
QPushButton *makeSearchButton(QLineEdit *edit, const QString &caption, const QString &objectName, QWidget *parent);

struct SearchBoxSetup {
    QString label = QStringLiteral("快速搜索");
    QString editName = QStringLiteral("searchEdit");
    QString buttonName; // the 查询 button; empty when the search runs as one types
    QString boxName;    // empty: the box stays unnamed
};

struct SearchBox {
    QGroupBox *box;
    QLineEdit *edit;
    QPushButton *button; // null without one
};

// An untitled box holding label, edit and the 查询 button in one row.
SearchBox makeSearchBox(QWidget *parent, const SearchBoxSetup &setup = {});

// "Panel1", hidden until a search reads.
QLabel *makeBusyPanel(QWidget *parent, const QString &text = QStringLiteral("正在读取数据。。。。。"));

// Runs readRows() with the busy panel showing (null: no panel) and hides it again
// before anything else is shown. A database error is shown to the user, and
// false returned.
bool read(QWidget *owner, QLabel *busyPanel, const std::function<void()> &readRows);

// Sets a view up as the list "DBGridEh1": centred titles, no row numbers,
// read-only, one whole row selected.
void setUpListView(QTableView *view, const QString &accessibleName);

// A list "DBGridEh1" with these titles, its last column stretched. A
// double-click makes the cell current, then calls pick (when given).
QTableWidget *makeListGrid(QWidget *parent, const QStringList &titles, const QString &accessibleName,
                           const std::function<void()> &pick = {});

// The same list over a model that reads its rows page by page, titled
// before its first search. A double-click calls pick (when given) with the
// clicked row current.
QTableView *makePagedList(QWidget *parent, PagedQueryModel *rows, const QStringList &titles,
                          const QString &accessibleName, const std::function<void()> &pick = {});

// Filling a grid anew leaves it without a current cell, or puts it on the
// first row when there is one.
enum class CurrentCell { None, FirstRow };

// Replaces the grid's rows with these, one text per cell.
void fillGrid(QTableWidget *grid, const QList<QStringList> &rows, CurrentCell current);

template <class Row, class CellsOf>
void fillGrid(QTableWidget *grid, const QList<Row> &rows, CellsOf cellsOf, CurrentCell current)
{
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (const Row &row : rows)
        texts << cellsOf(row);
    fillGrid(grid, texts, current);
}

// Adds rows below the grid's rows, one text per cell; the current cell stays.
void appendRows(QTableWidget *grid, const QList<QStringList> &rows);

// Calls more() whenever the list is scrolled to its end, or shows too few
// rows to scroll, as a view asks its model for more rows: for lists that
// read their rows page by page.
void readMoreAtEnd(QAbstractItemView *view, const std::function<void()> &more);

// Never a default button, so Enter in the window does not leave it.
QPushButton *makeExitButton(QWidget *parent, const QString &caption = QStringLiteral("退出"),
                            const QString &objectName = QStringLiteral("exitButton"));

// Stacks a picker: hint, search box, busy panel, the list taking the room,
// and the exit button at the right. Null parts are left out.
void layOutPicker(QDialog *dialog, QWidget *hint, QWidget *searchBox, QWidget *busyPanel, QWidget *list,
                  QPushButton *exit);

} // namespace picklist
