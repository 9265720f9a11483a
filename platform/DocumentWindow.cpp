/*
 * Answers questions about the window's line grid and refills it with saved or loaded rows. The
 * grid pointer is null until the derived window builds it, so these methods must not run before
 * that.
 */
#include "DocumentWindow.h"

#include "DocumentWindowParts.h"
#include "StringGrid.h"

#include <algorithm>

DocumentWindow::DocumentWindow(Database &db, QWidget *parent)
    : QWidget(parent, docwindow::windowFlags())
    , m_db(db)
{
}

QString DocumentWindow::cell(int col, int row) const
{
    return StringGrid1->cell(col, row);
}

int DocumentWindow::lineCount() const
{
    return docwindow::lineCount(StringGrid1);
}

bool DocumentWindow::holdsLine(int row) const
{
    return StringGrid1->lines().holdsLine(row);
}

int DocumentWindow::compactLines(const GridLines::RowTest &test)
{
    return docwindow::compactLines(StringGrid1, m_changes, test);
}

void DocumentWindow::showRows(const QList<QStringList> &rows, int minimumRows)
{
    // Lives until the method returns, so the whole refill falls within it.
    docwindow::UnsavedChanges::Quiet quiet(m_changes);
    const int count = int(rows.size());
    StringGrid1->changeLines([&](GridLines &grid) {
        grid.clearLines();
        // Without a minimum the grid keeps the rows it has.
        const int least = minimumRows > 0 ? minimumRows : grid.rowCount();
        // With no minimum and a grid of 10 rows, 3 lines leave 10 rows, while 12 lines make it 13.
        grid.setRowCount(std::max(least, count + 1));
        for (int i = 0; i < count; ++i)
            grid.writeRow(i + 1, rows[i]);
    });
}
