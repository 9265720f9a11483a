/*
 * Turns a picture description and the entry table into a panel of buttons over a painted
 * background. The constructor joins each table entry to the spot with the same object name and
 * keeps the button's rectangle in picture coordinates. Both placeButtons and paintEvent go through
 * pictureToWidget, so the buttons stay on the drawing at any panel size. Resizing recomputes the
 * geometry from the stored rectangles, so rounding does not add up.
 */
#include "DashboardFrame.h"

#include <QPainter>
#include <algorithm>
#include <QToolButton>

namespace {

constexpr qreal iconSide = 44;
constexpr qreal fontPixels = 13;

} // namespace

TDashboardFrame::TDashboardFrame(const QString &frameClass, Picture picture, QWidget *parent)
    : QWidget(parent)
    , m_picture(std::move(picture))
    , m_opener(this)
{
    setObjectName(frameClass);
    for (const entries::Entry &entry : entries::at(entries::Place::Frame, {frameClass})) {
        // Searches m_picture, because the picture argument has been moved from by now.
        const auto spot = std::find_if(m_picture.spots.cbegin(), m_picture.spots.cend(), [&](const Spot &s) {
            return entry.objectName == QLatin1String(s.objectName);
        });
        // An entry without a spot gets no button; a spot without an entry likewise stays empty.
        if (spot == m_picture.spots.cend())
            continue;
        auto *button = new QToolButton(this);
        button->setObjectName(entry.objectName);
        button->setText(entry.caption);
        button->setAccessibleName(entry.caption);
        button->setToolTip(entry.caption);
        button->setIcon(pictures::icon(spot->glyph));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolButtonStyle(spot->listLine ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
        button->setStyleSheet(QStringLiteral(
            "QToolButton { background: transparent; border: none; color: #1c3468; }"
            " QToolButton:hover { color: #c0392b; text-decoration: underline; }"
            " QToolButton:disabled { color: #9aa3b5; }"));
        m_opener.bind(button, entry);
        // A list line is 24 high and centred on the spot. An icon button is 120 wide and 78 high
        // and starts 26 above the spot, leaving room for the caption: a spot at (100, 200) covers
        // x 40 to 160 and y 174 to 252.
        const QRectF rect = spot->listLine ? QRectF(spot->at.x(), spot->at.y() - 12, 150, 24)
                                           : QRectF(spot->at.x() - 60, spot->at.y() - iconSide / 2 - 4, 120,
                                                    iconSide + 34);
        m_buttons.append({button, rect, spot->listLine});
    }
    placeButtons();
}

QTransform TDashboardFrame::pictureToWidget() const
{
    // The whole picture, as large as the panel allows, centred.
    const qreal scale = qMin(width() / qreal(pictureWidth), height() / qreal(pictureHeight));
    QTransform t;
    // Moved before scaling, so that the offset is in widget pixels. A 1280 x 765 panel gives scale
    // 1.5 and an offset of (160, 0).
    t.translate((width() - pictureWidth * scale) / 2, (height() - pictureHeight * scale) / 2);
    t.scale(scale, scale);
    return t;
}

void TDashboardFrame::placeButtons()
{
    const QTransform t = pictureToWidget();
    // With no rotation and equal scales in both directions, m11 is the scale itself.
    const qreal scale = t.m11();
    QFont font = this->font();
    // Captions stop shrinking at 9 pixels: at scale 0.5 the 13 would round to 7 but stays at 9.
    font.setPixelSize(qMax(9, qRound(fontPixels * scale)));
    for (const Placed &p : m_buttons) {
        p.button->setGeometry(t.mapRect(p.rect).toAlignedRect());
        p.button->setFont(font);
        const int side = qRound((p.listLine ? 18 : iconSide) * scale);
        p.button->setIconSize(QSize(side, side));
    }
}

void TDashboardFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

void TDashboardFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Painted before the transform is set, so it also covers the margins beside the picture.
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(pictureToWidget());

    const QRectF whole(0, 0, pictureWidth, pictureHeight);
    QLinearGradient sky(whole.topLeft(), whole.bottomLeft());
    sky.setColorAt(0, QColor(233, 240, 252));
    sky.setColorAt(1, Qt::white);
    p.setPen(QPen(QColor(157, 186, 244), 1));
    p.setBrush(sky);
    p.drawRoundedRect(whole.adjusted(1, 1, -1, -1), 10, 10);

    QFont heading = font();
    heading.setPixelSize(26);
    heading.setBold(true);
    p.setFont(heading);
    // The heading is drawn twice: white first, shifted by (2, 2), then blue over it, which leaves
    // a light edge.
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(2, 18, pictureWidth, 36), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("通用轴承管理系统"));
    p.setPen(QColor(40, 70, 140));
    p.drawText(QRectF(0, 16, pictureWidth, 36), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("通用轴承管理系统"));
    if (!m_picture.title.isEmpty()) {
        QFont sub = font();
        sub.setPixelSize(15);
        p.setFont(sub);
        p.setPen(QColor(90, 110, 150));
        p.drawText(QRectF(0, 54, pictureWidth, 22), Qt::AlignHCenter | Qt::AlignVCenter, m_picture.title);
    }
    p.setPen(QPen(QColor(157, 186, 244), 2));
    p.drawLine(QPointF(60, 82), QPointF(pictureWidth - 60, 82));

    // Panels come before the arrows, so that an arrow crossing a box stays visible. The buttons
    // are child widgets and appear above both.
    p.setPen(QPen(QColor(200, 214, 240), 1));
    p.setBrush(QColor(246, 249, 255));
    for (const QRectF &panel : m_picture.panels)
        p.drawRoundedRect(panel, 8, 8);

    p.setPen(QPen(QColor(230, 126, 34), 3, Qt::SolidLine, Qt::RoundCap));
    for (const QLineF &arrow : m_picture.arrows)
        pictures::drawArrow(p, arrow.p1(), arrow.p2());

    // The square from x 200 to 440 is centred on the picture's width of 640.
    if (m_picture.bearing)
        pictures::drawBearing(p, QRectF(200, 120, 240, 240));
}
