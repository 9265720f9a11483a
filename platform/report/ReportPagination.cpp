/*
 * Decides which band goes on which page and at what height, without drawing anything. paginate()
 * opens the first page, feeds the detail rows and then the summary to PageBuilder, and finish()
 * closes the last page. The returned pages point to bands inside the layout, which must outlive
 * them.
 */
#include "report/ReportPagination.h"

namespace report {
namespace {

double heightOf(const ReportBand *band)
{
    return band ? band->height : 0;
}

class PageBuilder
{
public:
    // m_bottom is computed from m_footer, so m_footer must stay declared before it.
    PageBuilder(const ReportLayout &layout, double contentHeight)
        : m_layout(layout)
        , m_footer(layout.band(BandKind::PageFooter))
        , m_bottom(contentHeight - heightOf(m_footer))
    {
    }

    // Starts a page with its header bands.
    void startPage()
    {
        finishPage();
        m_pages.append(ReportPage{});
        m_top = 0;
        m_bodyBands = 0;
        place(m_layout.band(BandKind::PageHeader));
        if (m_pages.size() == 1)
            place(m_layout.band(BandKind::Title));
        place(m_layout.band(BandKind::ColumnHeader));
    }

    // Places a body band (detail or summary), on a new page when it does not
    // fit and this page already holds body bands.
    void placeBody(const ReportBand *band, int row = -1)
    {
        if (!band)
            return;
        // The 1e-9 absorbs rounding in the summed heights. On 277 mm with a 20 mm header and 7 mm
        // rows, the 36th row ends at 272 and the next would end at 279, so it moves on. Without
        // the m_bodyBands test, a band too tall for a fresh page would leave a page of headers
        // behind.
        if (m_top + band->height > m_bottom + 1e-9 && m_bodyBands > 0)
            startPage();
        place(band, row);
        ++m_bodyBands;
    }

    QList<ReportPage> finish()
    {
        finishPage();
        return m_pages;
    }

private:
    void place(const ReportBand *band, int row = -1)
    {
        if (!band)
            return;
        m_pages.last().bands.append(PlacedBand{band, m_top, row});
        m_top += band->height;
    }

    // Must run once per page, or the footer is placed twice; startPage() closes the page before it
    // and finish() the last one.
    void finishPage()
    {
        if (!m_pages.isEmpty() && m_footer)
            m_pages.last().bands.append(PlacedBand{m_footer, m_bottom, -1});
    }

    const ReportLayout &m_layout;
    const ReportBand *m_footer;
    double m_bottom;
    QList<ReportPage> m_pages;
    double m_top = 0;
    int m_bodyBands = 0;
};

} // namespace

QList<ReportPage> paginate(const ReportLayout &layout, int rowCount, double contentHeight)
{
    PageBuilder builder(layout, contentHeight);
    builder.startPage();
    if (const ReportBand *detail = layout.band(BandKind::Detail)) {
        for (int row = 0; row < rowCount; ++row)
            builder.placeBody(detail, row);
    }
    builder.placeBody(layout.band(BandKind::Summary));
    return builder.finish();
}

} // namespace report
