#pragma once

class QWidget;

namespace windowplace {

// Moves a top-level window to the centre of the available area of its
// screen, at the size it will be shown with.
void centreOnScreen(QWidget *window);

// Centres a window that has not placed itself; dialogs, which centre
// themselves over the window that opened them, are left alone.
void centreUnplaced(QWidget *window);

} // namespace windowplace
