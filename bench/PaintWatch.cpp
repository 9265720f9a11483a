/*
 * Times a widget's next paint through an event filter: arm() installs it, and the first paint
 * event takes it out again and is delivered from inside it.
 */
#include "PaintWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

PaintWatch::PaintWatch(QWidget *widget, const QElapsedTimer &clock)
    : m_widget(widget)
    , m_clock(clock)
{
}

void PaintWatch::arm()
{
    m_painted = -1;
    m_widget->installEventFilter(this);
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget || event->type() != QEvent::Paint)
        return false;
    // Taken out before the event is sent on, or the paint would come back here and recurse.
    m_widget->removeEventFilter(this);
    QCoreApplication::sendEvent(m_widget, event);
    m_painted = m_clock.nsecsElapsed() / 1e6;
    return true;
}

void spinUntil(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
