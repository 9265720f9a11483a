#include "Frm_main.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

Tmain *mainForm = nullptr;

Tmain::Tmain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Zelmora通用轴承管理系统(正式版)"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel1"));
    central->setAutoFillBackground(true);
    central->setPalette(QPalette(Qt::white));
    setCentralWidget(central);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    m_productPanel = new QLabel(QStringLiteral("           Zelmora通用轴承管理软件"), bar);
    m_productPanel->setFixedWidth(200);
    m_userPanel = new QLabel(bar);
    m_userPanel->setFixedWidth(200);
    m_clockPanel = new QLabel(bar);
    m_clockPanel->setMinimumWidth(50);
    bar->addWidget(m_productPanel);
    bar->addWidget(m_userPanel);
    bar->addWidget(m_clockPanel);

    setFixedSize(808, 596 + bar->sizeHint().height());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Tmain::Timer1Timer);
    Timer1->start();
    Timer1Timer();
}

void Tmain::setUserPanelText(const QString &text)
{
    m_userPanel->setText(text);
}

QString Tmain::userPanelText() const
{
    return m_userPanel->text();
}

QString Tmain::clockText() const
{
    return m_clockPanel->text();
}

void Tmain::Timer1Timer()
{
    m_clockPanel->setText(QTime::currentTime().toString(QStringLiteral("H:mm:ss")));
}
