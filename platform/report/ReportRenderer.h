#pragma once

#include "report/ReportData.h"
#include "report/ReportLayout.h"
#include "report/ReportPagination.h"

#include <QDate>

class QPagedPaintDevice;
class QPainter;

namespace report {

// Draws a layout filled with data on a printer or a PDF writer. The pages are
// laid out first, so every page can print the page count.
class ReportRenderer
{
public:
    ReportRenderer(const ReportLayout &layout, const ReportData &data, const QDate &printDate);

    // Pages on a printable area of this height in millimetres.
    QList<ReportPage> pages(double contentHeight) const;
    // Pages on the layout's own paper.
    int pageCount() const;

    // Draws every page on the device, laid out on the device's printable area
    // (the user may have changed the paper in the preview). False when the
    // device cannot be painted on.
    bool render(QPagedPaintDevice &device) const;

    // The text an item prints on a row (-1 outside the detail band).
    QString itemText(const ReportItem &item, int row, int page, int pageCount) const;

private:
    void drawPage(QPainter &painter, const ReportPage &page, int pageNumber, int pageCount, double pxPerMmX,
                  double pxPerMmY) const;

    const ReportLayout &m_layout;
    const ReportData &m_data;
    QDate m_printDate;
};

// ##,###,##0.00: thousands separators and always two decimals.
QString moneyText(double value);

} // namespace report
