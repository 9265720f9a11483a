#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QWidget;

// The time of the first paint of a widget after arm(), the paint included,
// in milliseconds on the clock given.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget *widget, const QElapsedTimer &clock);
    void arm();
    // -1 until painted.
    double painted() const { return m_painted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    const QElapsedTimer &m_clock;
    double m_painted = -1;
};

// Runs the event loop until the condition holds or a minute has passed.
void spinUntil(const std::function<bool()> &done);
