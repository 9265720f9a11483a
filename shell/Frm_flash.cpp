/*
 * Draws a fixed-size, frameless splash window centred on the primary screen: a gradient, a ball
 * bearing on the left and three lines of text on the right. All of it is painted in paintEvent,
 * without child widgets or image files.
 */
#include "Frm_flash.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

TFormFlash::TFormFlash(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormFlash"));
    setWindowTitle(QStringLiteral("正在加载中。。。。。。"));
    setFixedSize(485, 291);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TFormFlash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(157, 186, 244));
    sky.setColorAt(1, QColor(40, 70, 140));
    p.fillRect(rect(), sky);
    // A bearing: two rings and the balls between them.
    const QPointF c(width() * 0.27, height() * 0.5);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(230, 235, 245), 10));
    p.drawEllipse(c, 80, 80);
    p.drawEllipse(c, 38, 38);
    p.setBrush(QColor(200, 210, 225));
    p.setPen(Qt::NoPen);
    // Ten balls at 36 degrees make the full circle. Radius 59 is midway between the rings at 80
    // and 38; with a pen of 10 the free space runs from 43 to 75, and a ball of radius 13 covers
    // 46 to 72.
    for (int i = 0; i < 10; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 36);
        p.drawEllipse(t.map(QPointF(59, 0)), 13, 13);
    }
    p.setPen(Qt::white);
    QFont f = font();
    f.setPixelSize(26);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(width() * 0.5, 90, width() * 0.48, 40), Qt::AlignLeft, QStringLiteral("Zelmora"));
    f.setPixelSize(20);
    p.setFont(f);
    p.drawText(QRectF(width() * 0.5, 130, width() * 0.48, 40), Qt::AlignLeft, QStringLiteral("轴承管理软件"));
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    // A frameless window has no title bar, so its title is painted as the loading text.
    p.drawText(QRectF(width() * 0.5, 230, width() * 0.48, 30), Qt::AlignLeft, windowTitle());
}
