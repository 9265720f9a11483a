#pragma once

#include "report/ReportLayout.h"

#include <QList>

namespace report {

// One band placed on a page: its top in millimetres from the top of the
// printable area, and for a detail band the row it prints.
struct PlacedBand {
    const ReportBand *band = nullptr;
    double top = 0;
    int row = -1;
};

struct ReportPage {
    QList<PlacedBand> bands;
};

// Lays the bands out on pages of the given printable height: the page header
// and column header on every page, the title on the first, one detail band
// per row while it fits above the page footer, the summary after the last
// row, the page footer at the bottom of every page. There is always at least
// one page, and every page takes at least one row, so the page count is known
// before anything is drawn.
QList<ReportPage> paginate(const ReportLayout &layout, int rowCount, double contentHeight);

} // namespace report
