#include "WindowPlacement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace windowplace {

void centreOnScreen(QWidget *window)
{
    // A window without an explicit size gets it from its layout only when
    // shown; take that size now so the centre is the real one.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void centreUnplaced(QWidget *window)
{
    if (!window->isWindow() || window->testAttribute(Qt::WA_Moved) || qobject_cast<QDialog *>(window))
        return;
    centreOnScreen(window);
}

} // namespace windowplace
