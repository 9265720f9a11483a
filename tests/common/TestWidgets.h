#pragma once

#include "ModalRunner.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QMessageBox;
class QTableView;
class QTableWidget;
class QWidget;
class StringGrid;

// Driving windows offscreen as a user does: controls found by their
// objectName, real clicks where the widget's own signals must run, and steps
// for the modal runner's script.
namespace testui {

// Warns when the window has no such child, so a renamed control shows up in
// the log before the null pointer does.
template <typename T>
T *child(QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

void press(QObject *window, const char *button);
bool enabled(QObject *window, const char *button);

// Runs the event loop until the totals the window's searches started are
// shown (at most a few seconds); false when some are still to come.
bool waitForTotals(QObject *window);

// The text of a line edit, and typing over it.
void type(QObject *window, const char *edit, const QString &text);
QString text(QObject *window, const char *edit);

// A real click on a grid row, so that the grid's own signal runs.
void clickRow(QTableWidget *grid, int row);
// The first click of a double-click, then the double-click: offscreen, a
// lone double-click on a window that saw no mouse yet is not reported.
void doubleClick(QWidget *widget, QPoint at = {});
void doubleClickRow(QTableView *grid, int row);
QStringList gridColumn(QTableView *grid, int column);

// Keys go where a user's keys would: the focus widget inside, else the widget.
void keyPress(QWidget &widget, int key, const QString &text = {});
void typeKeys(QWidget &widget, const QString &text);

// A document grid's cell (rows counted from 1, as the lines): typing into it
// with the grid focused and the cell current, and a double-click on it.
void typeInto(StringGrid &grid, int col, int row, const QString &text);
void doubleClickCell(StringGrid &grid, int col, int row);

// The cells of a document window's row, joined by "|".
template <typename Window>
QString cells(const Window &window, int row, const QList<int> &columns)
{
    QStringList out;
    for (int column : columns)
        out << window.cell(column, row);
    return out.join(QLatin1Char('|'));
}

// Real message boxes, each answered by a key once it is the active window:
// the box takes the window's focus as a user's box does, so whatever that
// does to an open cell editor happens here too. Use no scripted responder
// beside it.
class AnsweredBoxes
{
public:
    explicit AnsweredBoxes(int answerKey);
    QStringList texts() const { return m_texts; }

private:
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_answered;
    QStringList m_texts;
};

// Modal steps: double-click row n of the dialog's grid; leave with "退出";
// lay out a print preview and note its title and page count (either may be
// null).
modal::Script::Step pickRow(int row);
modal::Script::Step pressExit();
modal::Script::Step readPreview(QString *title, int *pages);

// A line dialog: the quantity into bsSkinEdit1 and the price into
// bsSkinEdit2 as keys, then 确定 (bsSkinButton1). The step answers with the
// dialog's result.
void typeLine(QDialog &dialog, const QString &quantity, const QString &price);
modal::Script::Step enterLine(const QString &quantity, const QString &price);

} // namespace testui
