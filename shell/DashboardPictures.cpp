/*
 * Draws the button icons, the bearing and the arrows with QPainter, so no image files are needed.
 * icon paints a coloured tile and lets drawGlyph put white lines on it, built from the helpers
 * sheet, box and cylinder. The helpers use the pen and brush they find, so the caller has to set
 * these first. Glyph coordinates are fixed to a 64 x 64 tile, while drawBearing scales to the area
 * it is given.
 */
#include "DashboardPictures.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace pictures {
namespace {

// Related glyphs share a colour. There is no default case, so a compiler can warn when a new Glyph
// is not handled; the grey at the end serves values outside the enum.
QColor tileColour(Glyph glyph)
{
    switch (glyph) {
    case Glyph::People: return QColor(46, 125, 196);
    case Glyph::Document:
    case Glyph::Contract: return QColor(58, 150, 110);
    case Glyph::Return:
    case Glyph::Reset: return QColor(200, 90, 60);
    case Glyph::Lend:
    case Glyph::Receive:
    case Glyph::Stock: return QColor(214, 150, 40);
    case Glyph::Chart: return QColor(120, 90, 180);
    case Glyph::Company:
    case Glyph::Settings: return QColor(70, 110, 160);
    case Glyph::Backup:
    case Glyph::Restore:
    case Glyph::Upgrade: return QColor(40, 140, 160);
    }
    return QColor(90, 90, 90);
}

// A page with its top right corner cut off by 8 and three text lines, 13, 20 and 27 below the top.
// It is filled with the current brush.
void sheet(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 8, r.top());
    path.lineTo(r.right(), r.top() + 8);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.drawPath(path);
    for (int i = 1; i <= 3; ++i)
        p.drawLine(QPointF(r.left() + 5, r.top() + 6 + i * 7), QPointF(r.right() - 5, r.top() + 6 + i * 7));
}

// A carton: the lid line lies a third of the way down, and the short upright line above it is the
// seam.
void box(QPainter &p, const QRectF &r)
{
    p.drawRect(r);
    p.drawLine(QPointF(r.left(), r.top() + r.height() / 3), QPointF(r.right(), r.top() + r.height() / 3));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.top() + r.height() / 3));
}

void cylinder(QPainter &p, const QRectF &r)
{
    // The caps are ellipses a quarter of the height, so the sides start and end half a cap inside:
    // for a height of 36 the cap is 9 and the sides are inset by 4.5.
    const qreal cap = r.height() / 4;
    p.drawLine(r.topLeft() + QPointF(0, cap / 2), r.bottomLeft() - QPointF(0, cap / 2));
    p.drawLine(r.topRight() + QPointF(0, cap / 2), r.bottomRight() - QPointF(0, cap / 2));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), cap));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock;
    // starting at 180 and spanning 180 gives the lower, visible half of the rim.
    p.drawArc(QRectF(r.left(), r.bottom() - cap, r.width(), cap), 180 * 16, 180 * 16);
    p.drawArc(QRectF(r.left(), r.center().y() - cap / 2, r.width(), cap), 180 * 16, 180 * 16);
}

void drawGlyph(QPainter &p, Glyph glyph)
{
    // On a 64 x 64 tile.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Leaves sheets, boxes and cylinders as outlines; the cases that need a filled shape set their
    // own brush.
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::People:
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(32, 22), 9, 9);
        // Angles 0 to 180 keep the upper half of the ellipse, which forms the shoulders under the
        // head.
        p.drawChord(QRectF(14, 34, 36, 30), 0, 180 * 16);
        break;
    case Glyph::Document: sheet(p, QRectF(18, 12, 28, 40)); break;
    case Glyph::Contract:
        sheet(p, QRectF(16, 10, 28, 40));
        // Set after the page is drawn, otherwise the page would be filled red as well. The seal
        // then covers the page's lower right corner.
        p.setBrush(QColor(220, 40, 40));
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(QPointF(44, 44), 9, 9);
        break;
    case Glyph::Return:
        sheet(p, QRectF(22, 12, 26, 38));
        pictures::drawArrow(p, QPointF(30, 48), QPointF(10, 48));
        break;
    case Glyph::Lend:
        box(p, QRectF(12, 24, 26, 24));
        pictures::drawArrow(p, QPointF(38, 36), QPointF(56, 36));
        break;
    case Glyph::Receive:
        box(p, QRectF(26, 24, 26, 24));
        pictures::drawArrow(p, QPointF(8, 36), QPointF(24, 36));
        break;
    case Glyph::Stock:
        box(p, QRectF(14, 30, 18, 18));
        box(p, QRectF(32, 30, 18, 18));
        box(p, QRectF(23, 12, 18, 18));
        break;
    case Glyph::Chart:
        p.drawLine(QPointF(12, 52), QPointF(52, 52));
        p.setBrush(Qt::white);
        // The three bars differ in top and height but all end at y 50, just above the axis at 52.
        p.drawRect(QRectF(16, 36, 7, 14));
        p.drawRect(QRectF(28, 24, 7, 26));
        p.drawRect(QRectF(40, 14, 7, 36));
        break;
    case Glyph::Company:
        p.drawRect(QRectF(16, 20, 32, 32));
        p.drawLine(QPointF(12, 20), QPointF(32, 10));
        p.drawLine(QPointF(32, 10), QPointF(52, 20));
        for (int x : {24, 32, 40})
            p.drawLine(QPointF(x, 26), QPointF(x, 46));
        break;
    case Glyph::Settings: {
        p.drawEllipse(QPointF(32, 32), 10, 10);
        for (int i = 0; i < 8; ++i) {
            // Eight teeth, 45 degrees apart, run from radius 13 to 19 outside the ring of radius
            // 10; the first goes from (45, 32) to (51, 32).
            const qreal a = qDegreesToRadians(i * 45.0);
            p.drawLine(QPointF(32 + 13 * qCos(a), 32 + 13 * qSin(a)), QPointF(32 + 19 * qCos(a), 32 + 19 * qSin(a)));
        }
        break;
    }
    case Glyph::Backup:
        cylinder(p, QRectF(14, 14, 24, 36));
        // Backup and Restore share the cylinder and differ in the arrow: up for Backup, down for
        // Restore.
        pictures::drawArrow(p, QPointF(42, 40), QPointF(42, 14));
        break;
    case Glyph::Restore:
        cylinder(p, QRectF(14, 14, 24, 36));
        pictures::drawArrow(p, QPointF(46, 14), QPointF(46, 40));
        break;
    case Glyph::Reset:
        // Starts at 60 degrees and spans 300, so the circle stays open at the upper right, where
        // the arrow goes.
        p.drawArc(QRectF(14, 14, 36, 36), 60 * 16, 300 * 16);
        pictures::drawArrow(p, QPointF(44, 13), QPointF(49, 22));
        break;
    case Glyph::Upgrade:
        pictures::drawArrow(p, QPointF(32, 52), QPointF(32, 12));
        p.drawLine(QPointF(16, 54), QPointF(48, 54));
        break;
    }
}

} // namespace

QIcon icon(Glyph glyph)
{
    QPixmap pixmap(64, 64);
    // A new pixmap has undefined contents; without this the corners outside the rounded tile could
    // show them.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 64);
    fill.setColorAt(0, tileColour(glyph).lighter(130));
    fill.setColorAt(1, tileColour(glyph));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    drawGlyph(p, glyph);
    return QIcon(pixmap);
}

void drawBearing(QPainter &p, const QRectF &area)
{
    const qreal side = qMin(area.width(), area.height());
    const QPointF c = area.center();
    // All radii derive from the shorter side. For 240 the outer radius is 120, the bore 52.8, the
    // circle of ball centres 86.4 and a ball 20.16.
    const qreal outer = side / 2, inner = side * 0.22, pitch = (outer + inner) / 2, ball = (outer - inner) * 0.3;
    // Pen, brush and render hints are changed below; the save and restore pair gives them back to
    // the caller unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient steel(c, outer);
    steel.setColorAt(0, QColor(235, 238, 244));
    steel.setColorAt(1, QColor(140, 150, 168));
    p.setPen(QPen(QColor(70, 80, 100), 2));
    p.setBrush(steel);
    // Discs are painted from large to small, each covering the middle of the last. What remains is
    // an outer ring, a dark track, an inner ring and a white bore.
    p.drawEllipse(c, outer, outer);
    p.setBrush(QColor(60, 70, 90));
    p.drawEllipse(c, pitch + ball * 1.2, pitch + ball * 1.2);
    p.setBrush(steel);
    p.drawEllipse(c, pitch - ball * 1.2, pitch - ball * 1.2);
    p.setBrush(Qt::white);
    p.drawEllipse(c, inner, inner);
    QRadialGradient shine(c, ball);
    for (int i = 0; i < 10; ++i) {
        // Ten balls, 36 degrees apart. With side 240 they reach from radius 66.2 to 106.6, inside
        // the dark track from 62.2 to 110.6.
        const qreal a = qDegreesToRadians(i * 36.0);
        const QPointF at(c.x() + pitch * qCos(a), c.y() + pitch * qSin(a));
        // The gradient's centre is moved up and left by a third of the radius, so the light seems
        // to come from there.
        QRadialGradient g(at - QPointF(ball / 3, ball / 3), ball * 1.2);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(120, 130, 150));
        p.setBrush(g);
        p.drawEllipse(at, ball, ball);
    }
    p.restore();
}

void drawArrow(QPainter &p, const QPointF &from, const QPointF &to)
{
    const QLineF line(from, to);
    p.drawLine(line);
    // The head grows with the pen but is at least 6 long: a pen of 3 gives 9, a pen of 1 gives 6.
    const qreal head = qMax<qreal>(6, p.pen().widthF() * 3);
    // Runs backwards from the tip. setLength and setAngle keep the first point, so both strokes of
    // the head start at the tip.
    QLineF wing(to, from);
    wing.setLength(head);
    for (qreal angle : {30.0, -30.0}) {
        QLineF w = wing;
        w.setAngle(wing.angle() + angle);
        p.drawLine(w);
    }
}

} // namespace pictures
