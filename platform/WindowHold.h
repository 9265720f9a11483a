#pragma once

#include <QList>
#include <QPointer>

class QWidget;
class HeldWindow;

// Keeps the windows a box or a modal dialog runs over from going while it
// runs. A box's event loop still takes presses that reach a blocked window
// (a screen reader's press of 退出) and the window's own deferred delete;
// a window deleted then would take the box, or the code the box returns
// into, with it. While a hold lives, a close or a delete of the window of
// `over`, or of any window that owns it, waits; once the last hold on that
// window ends, the close is sent again (the window asks what it asks on
// any close) and the delete is done.
class WindowHold
{
public:
    explicit WindowHold(QWidget *over);
    ~WindowHold();
    WindowHold(const WindowHold &) = delete;
    WindowHold &operator=(const WindowHold &) = delete;

private:
    QList<QPointer<HeldWindow>> m_held;
};
