/*
 * Shows a gauge that follows the clock and not the work: start() zeroes it and each timer tick
 * raises it until the dialog closes itself. The ticks need a running event loop, so the gauge
 * stands still while the thread is busy.
 */
#include "SystemInitProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TSystemInitProgress::TSystemInitProgress(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("InitProgress"));
    setWindowTitle(QStringLiteral("系统初始化"));
    // Closing deletes the dialog, so whoever keeps a pointer to it needs one that notices, such as
    // a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto *label = new QLabel(QStringLiteral("正在进行系统初始化:"), this);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setRange(0, 100);
    m_gauge->setValue(0);
    m_gauge->setAccessibleName(label->text());
    label->setBuddy(m_gauge);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_gauge);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    setFixedWidth(360);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &TSystemInitProgress::Timer2Timer);
}

void TSystemInitProgress::start()
{
    m_gauge->setValue(0);
    Timer2->start();
}

int TSystemInitProgress::percent() const
{
    return m_gauge->value();
}

void TSystemInitProgress::Timer2Timer()
{
    // Fifty ticks of one second lead from 0 to 100. The cap matters if the step changes:
    // QProgressBar ignores a value beyond its range, so 99 + 3 would leave the gauge at 99 and the
    // dialog open.
    m_gauge->setValue(qMin(100, m_gauge->value() + 2));
    if (m_gauge->value() >= 100) {
        Timer2->stop();
        close();
    }
}
