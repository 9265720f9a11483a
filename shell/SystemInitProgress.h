#pragma once

#include <QDialog>

class QProgressBar;
class QTimer;

// The progress dialog of the system initialisation: a gauge from 0 to 100
// that the timer raises by 2 every second; it closes itself at 100 and its
// cancel button only closes it. Shown on top of the other windows without
// blocking them; freed when closed.
class TSystemInitProgress : public QDialog
{
    Q_OBJECT
public:
    explicit TSystemInitProgress(QWidget *parent = nullptr);

    // Sets the gauge to 0 and starts the timer.
    void start();
    int percent() const;

    // One tick of the timer.
    void Timer2Timer();

private:
    QProgressBar *m_gauge;
    QTimer *Timer2;
};
