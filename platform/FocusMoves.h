#pragma once

#include <QList>

class QEvent;
class QWidget;

// Moving on with Enter. Every window that moves the focus on Enter does it
// through here, so the field it lands in behaves as after Tab: its text is
// selected and what is typed replaces it, instead of being added to a value
// kept from the last line.
namespace focus {

// Moves the focus to the widget as Tab does; a line edit's text is selected.
void moveTo(QWidget *to);

// A key press of Return or keypad Enter.
bool isEnter(const QEvent *event);

// Enter (Return or keypad Enter) in from moves the focus to to; with no to,
// Enter in from does nothing at all.
void enterMoves(QWidget *from, QWidget *to);

// Enter in each widget moves to the next one; the last one is left alone.
void enterMovesAlong(const QList<QWidget *> &widgets);

} // namespace focus
