#include "WindowHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>

// One held window: counts the holds on it and notes the close or delete
// that arrived meanwhile. Lives as the window's child while held.
class HeldWindow : public QObject
{
public:
    static HeldWindow *of(QWidget *window)
    {
        HeldWindow *held = s_held.value(window);
        return held ? held : new HeldWindow(window);
    }

    ~HeldWindow() override { s_held.remove(m_window); }

    void take() { ++m_holds; }

    void release()
    {
        if (--m_holds > 0)
            return;
        const bool closeWaits = m_closeWaits;
        const bool deleteWaits = m_deleteWaits;
        const QPointer<QWidget> window(m_window);
        delete this;
        if (deleteWaits) {
            QCoreApplication::postEvent(window, new QDeferredDeleteEvent);
            return;
        }
        // Sent from the event loop, once the code the box returned into has
        // finished; a window closed meanwhile is not asked again.
        if (closeWaits) {
            QMetaObject::invokeMethod(
                window, [window] { if (window->isVisible()) window->close(); }, Qt::QueuedConnection);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Close:
            event->ignore();
            m_closeWaits = true;
            return true;
        case QEvent::DeferredDelete:
            m_deleteWaits = true;
            return true;
        default:
            return false;
        }
    }

private:
    explicit HeldWindow(QWidget *window)
        : QObject(window), m_window(window)
    {
        s_held.insert(window, this);
        window->installEventFilter(this);
    }

    static inline QHash<QWidget *, HeldWindow *> s_held;
    QWidget *m_window;
    int m_holds = 0;
    bool m_closeWaits = false;
    bool m_deleteWaits = false;
};

WindowHold::WindowHold(QWidget *over)
{
    for (QWidget *w = over ? over->window() : nullptr; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        HeldWindow *held = HeldWindow::of(w);
        held->take();
        m_held << held;
    }
}

WindowHold::~WindowHold()
{
    for (const QPointer<HeldWindow> &held : std::as_const(m_held)) {
        if (held)
            held->release();
    }
}
