/*
 * Paints the pages that paginate() lays out and turns data values into the text of each item.
 * render() takes the printable height from the device, paginates for it, and calls drawPage() for
 * each page with the page total already known. drawPage() converts millimetres to device pixels
 * and asks itemText() for the words. pageCount() uses the layout's own paper instead, so its
 * result can differ from what render() draws on other paper.
 */
#include "report/ReportRenderer.h"

#include "NumberFormat.h"

#include <QDateTime>
#include <QPagedPaintDevice>
#include <QPainter>

namespace report {
namespace {

constexpr double kTextPaddingMm = 0.8;

QFont qtFont(const ReportFont &f)
{
    QFont font(f.family);
    // Qt's PDF writer leaves the digits of the proportional Noto CJK faces
    // out of the text layer, so searched or copied numbers vanish; their
    // Latin letters and digits come from DejaVu Sans instead.
    if (f.family.contains(QLatin1String("CJK")) && !f.family.contains(QLatin1String("Mono")))
        font.setFamilies({QStringLiteral("DejaVu Sans"), f.family});
    font.setPointSizeF(f.pointSize);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

// Dates from the data have a fixed form here; an item's dateFormat applies only to the printDate
// system value.
QString plainText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return numfmt::formatGeneral(v.toDouble());
    default:
        return v.toString();
    }
}

// A money item whose value does not convert to a number, such as a word, prints as plain text
// instead of 0.00.
QString formatted(const QVariant &v, bool money)
{
    if (money) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return moneyText(d);
    }
    return plainText(v);
}

} // namespace

QString moneyText(double value)
{
    QString fixed = numfmt::formatFixed(value, 2);
    // The sign is taken off first, because it would count as a digit: -123456.00 would become
    // -,123,456.00.
    const bool negative = fixed.startsWith(QLatin1Char('-'));
    if (negative)
        fixed.remove(0, 1);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    // Works from the right so that the positions still to come do not shift. For 1234567.50 the
    // point is at 7, commas go in at 4 and then 1, giving 1,234,567.50.
    for (qsizetype i = (point < 0 ? fixed.size() : point) - 3; i > 0; i -= 3)
        fixed.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + fixed : fixed;
}

// Layout and data are kept as references, so both must outlive the renderer.
ReportRenderer::ReportRenderer(const ReportLayout &layout, const ReportData &data, const QDate &printDate)
    : m_layout(layout)
    , m_data(data)
    , m_printDate(printDate)
{
}

QList<ReportPage> ReportRenderer::pages(double contentHeight) const
{
    return paginate(m_layout, int(m_data.rows.size()), contentHeight);
}

int ReportRenderer::pageCount() const
{
    return int(pages(m_layout.contentSize().height()).size());
}

QString ReportRenderer::itemText(const ReportItem &item, int row, int page, int pageCount) const
{
    QString body;
    switch (item.kind) {
    case ItemKind::Text:
        return item.text;
    case ItemKind::Box:
    case ItemKind::Line:
        return {};
    case ItemKind::Field:
        // Outside the detail band row is -1, so the body stays empty and only prefix and suffix
        // are printed.
        if (row >= 0 && row < m_data.rows.size())
            body = formatted(lookup(m_data.rows[row], item.text), item.money);
        break;
    case ItemKind::Value:
        body = formatted(lookup(m_data.values, item.text), item.money);
        break;
    case ItemKind::System:
        switch (item.system) {
        case SystemValue::Page: body = QString::number(page); break;
        case SystemValue::PageCount: body = QString::number(pageCount); break;
        case SystemValue::PrintDate: body = m_printDate.toString(item.dateFormat); break;
        }
        break;
    }
    return item.prefix + body + item.suffix;
}

bool ReportRenderer::render(QPagedPaintDevice &device) const
{
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Millimeter);
    const QList<ReportPage> laidOut = pages(area.height());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // There are 25.4 mm to an inch, so a device of 254 dpi has 10 pixels per millimetre.
    const double pxPerMmX = device.logicalDpiX() / 25.4;
    const double pxPerMmY = device.logicalDpiY() / 25.4;
    for (int i = 0; i < laidOut.size(); ++i) {
        // begin() has already opened the first page; a newPage() before it would put a blank sheet
        // in front.
        if (i > 0)
            device.newPage();
        drawPage(painter, laidOut[i], i + 1, int(laidOut.size()), pxPerMmX, pxPerMmY);
    }
    painter.end();
    return true;
}

void ReportRenderer::drawPage(QPainter &painter, const ReportPage &page, int pageNumber, int pageCount,
                              double pxPerMmX, double pxPerMmY) const
{
    for (const PlacedBand &placed : page.bands) {
        for (const ReportItem &item : placed.band->items) {
            // Item positions are relative to their band, so the band's top is added to y; x
            // already counts from the left of the printable area.
            const QRectF rect((item.x) * pxPerMmX, (placed.top + item.y) * pxPerMmY, item.width * pxPerMmX,
                              item.height * pxPerMmY);
            QPen pen(Qt::black);
            pen.setWidthF(item.lineWidth * pxPerMmX);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            if (item.kind == ItemKind::Line) {
                painter.drawLine(rect.topLeft(), rect.bottomRight());
                continue;
            }
            // The frame is drawn before the text is looked at, so an empty cell in a table still
            // gets its border.
            if (item.kind == ItemKind::Box || item.frame)
                painter.drawRect(rect);
            if (item.kind == ItemKind::Box)
                continue;
            const QString text = itemText(item, placed.row, pageNumber, pageCount);
            if (text.isEmpty())
                continue;
            painter.setFont(qtFont(item.font));
            // The padding keeps left- and right-aligned text off the frame; it narrows the
            // rectangle at both sides, so centred text stays centred.
            const double pad = kTextPaddingMm * pxPerMmX;
            painter.drawText(rect.adjusted(pad, 0, -pad, 0), int(item.align | Qt::AlignVCenter), text);
        }
    }
}

} // namespace report
