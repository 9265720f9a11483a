#pragma once

#include "StringGrid.h"

#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QWidget;

// The widgets the document windows (goods received, sales bill and the ones
// built like them) are made of, and the way they are laid out and switched.
namespace docwindow {

// A window of its own, above the others, of fixed size and without a
// maximise button.
Qt::WindowFlags windowFlags();

// The untitled box "bsSkinGroupBox1" that holds the header fields.
QGroupBox *makeHeaderBox(QWidget *window);

// A line edit; with a label, the label is its buddy and names it (without the
// label's padding blanks).
QLineEdit *makeEdit(QWidget *parent, const QString &objectName, QLabel *label = nullptr);

// A label showing a value. Assistive technology reads the value as its name,
// kept current as the text changes; the caption label is its buddy and its
// accessible description.
QLabel *makeValue(QLabel *caption, QWidget *parent, const QString &objectName, const QString &text);

// A total of the lines in the row under the grid: caption, then "0.00",
// selectable and wide enough for widthSample.
QLabel *addTotal(QHBoxLayout *row, const QString &caption, const QString &objectName, const QString &widthSample,
                 QWidget *window);

// The line grid "StringGrid1".
StringGrid *makeLineGrid(const StringGrid::Setup &setup, QWidget *window);

// The key help "bsSkinStdLabel1" under the grid.
QLabel *makeHint(const QString &text, QWidget *window);

// "Panel1", shown while a save or posting works.
QLabel *makeBusyPanel(QWidget *window);

// "bsSkinButton<number>". Never a default button, so Enter in the window
// presses none.
QPushButton *makeButton(QWidget *parent, int number, const QString &caption);

template <class Window>
QPushButton *makeButton(Window *window, int number, const QString &caption, void (Window::*click)())
{
    QPushButton *button = makeButton(window, number, caption);
    QObject::connect(button, &QPushButton::clicked, window, click);
    return button;
}

// The buttons in one row, in this order.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons);

// Stacks the window: header, the grid taking the room, hint, totals, busy
// panel and buttons; it opens at its standard size.
void layOut(QWidget *window, QWidget *header, QWidget *grid, QWidget *hint, QLayout *totals, QWidget *busyPanel,
            QLayout *buttons);

void setButtons(std::initializer_list<QPushButton *> on, std::initializer_list<QPushButton *> off);
void setEnabled(std::initializer_list<QWidget *> widgets, bool on);

// Cells are typed into one at a time, or whole rows selected for viewing.
void setGridEditable(StringGrid *grid, bool on);

// The rows from row 1 down to the first without a key.
int lineCount(const StringGrid *grid);

// A double-click on the widget calls handler instead of reaching it.
void onDoubleClick(QWidget *widget, std::function<void()> handler);

// Enter (Return or keypad Enter) in from moves the focus to to as Tab does,
// selecting a line edit's text; with no to, Enter in from does nothing at all.
void enterMovesFocus(QWidget *from, QWidget *to);

// Shows the busy panel while it lives (nothing when the panel is null).
class Busy
{
public:
    explicit Busy(QLabel *panel);
    ~Busy();
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    QLabel *m_panel;
};

} // namespace docwindow
