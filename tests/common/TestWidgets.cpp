/*
 * Turns user actions into Qt events or direct calls on widgets looked up by objectName. Row and
 * cell double-clicks end in doubleClick, typed grid text in keyPress. The step factories wrap such
 * helpers in lambdas that receive the dialog later and return a dialog result code. Looked-up
 * children are used without a null check, so the name must exist.
 */
#include "TestWidgets.h"

#include "StringGrid.h"
#include "TotalsRunner.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

namespace testui {

void press(QObject *window, const char *button)
{
    child<QPushButton>(window, button)->click();
}

bool waitForTotals(QObject *window)
{
    // The list is taken once, so a runner created during the wait is not watched; with no runners
    // the wait succeeds at once.
    const QList<TotalsRunner *> runners = window->findChildren<TotalsRunner *>();
    return QTest::qWaitFor([&runners] {
        return std::none_of(runners.begin(), runners.end(), [](const TotalsRunner *r) { return r->pending(); });
    });
}

bool enabled(QObject *window, const char *button)
{
    return child<QPushButton>(window, button)->isEnabled();
}

void type(QObject *window, const char *edit, const QString &text)
{
    // setText emits textChanged but not textEdited, and sends no key events.
    child<QLineEdit>(window, edit)->setText(text);
}

QString text(QObject *window, const char *edit)
{
    return child<QLineEdit>(window, edit)->text();
}

void clickRow(QTableWidget *grid, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
}

void doubleClick(QWidget *widget, QPoint at)
{
    // A null point is (0, 0), so the top left corner cannot be aimed at: it means the centre.
    if (at.isNull())
        at = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

AnsweredBoxes::AnsweredBoxes(int answerKey)
{
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, answerKey] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The timer may fire again before an answered box is gone, and m_answered keeps it from
        // getting a second key. Its QPointers turn null on deletion, so a new box at the same
        // address still counts as new.
        if (!box || QApplication::activeWindow() != box || m_answered.contains(box))
            return;
        m_answered << box;
        m_texts << box->text();
        QTest::keyClick(box, Qt::Key(answerKey));
    });
    // Interval 0 fires on each pass of the event loop, including a modal box's nested one while
    // its caller is blocked.
    m_timer.start(0);
}

void doubleClickRow(QTableView *grid, int row)
{
    doubleClick(grid->viewport(), grid->visualRect(grid->model()->index(row, 0)).center());
}

QStringList gridColumn(QTableView *grid, int column)
{
    QStringList values;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        values << grid->model()->index(r, column).data().toString();
    return values;
}

void typeInto(StringGrid &grid, int col, int row, const QString &text)
{
    grid.setFocus();
    grid.setCurrentCell(col, row);
    typeKeys(grid, text);
}

void doubleClickCell(StringGrid &grid, int col, int row)
{
    grid.setFocus();
    grid.setCurrentCell(col, row);
    // Model rows count from 0: row 1 here is model row 0.
    doubleClick(grid.viewport(), grid.visualRect(grid.model()->index(row - 1, col)).center());
}

void keyPress(QWidget &widget, int key, const QString &text)
{
    // Looked up afresh for each key, so if the first key of a text opens an editor that takes
    // focus, the rest go there.
    QWidget *target = widget.focusWidget() ? widget.focusWidget() : &widget;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
}

void typeKeys(QWidget &widget, const QString &text)
{
    for (QChar ch : text)
        keyPress(widget, ch.toUpper().unicode(), ch);
}

modal::Script::Step pickRow(int row)
{
    return [row](QDialog &dialog) {
        doubleClickRow(child<QTableView>(&dialog, "DBGridEh1"), row);
        return dialog.result();
    };
}

modal::Script::Step pressExit()
{
    return [](QDialog &dialog) {
        press(&dialog, "exitButton");
        return dialog.result();
    };
}

modal::Script::Step readPreview(QString *title, int *pages)
{
    return [title, pages](QDialog &dialog) {
        if (title)
            *title = dialog.windowTitle();
        if (auto *preview = dialog.findChild<QPrintPreviewWidget *>()) {
            // Lays the pages out before they are counted. Without a preview widget, pages keeps
            // its old value.
            preview->updatePreview();
            if (pages)
                *pages = preview->pageCount();
        }
        return int(QDialog::Rejected);
    };
}

void typeLine(QDialog &dialog, const QString &quantity, const QString &price)
{
    // Keys insert at the cursor, whereas type() replaces the text.
    QTest::keyClicks(child<QLineEdit>(&dialog, "bsSkinEdit1"), quantity);
    QTest::keyClicks(child<QLineEdit>(&dialog, "bsSkinEdit2"), price);
    press(&dialog, "bsSkinButton1");
}

modal::Script::Step enterLine(const QString &quantity, const QString &price)
{
    // Copies the strings, as the step outlives the references.
    return [=](QDialog &dialog) {
        typeLine(dialog, quantity, price);
        return dialog.result();
    };
}

} // namespace testui
