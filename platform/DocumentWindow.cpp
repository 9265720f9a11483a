#include "DocumentWindow.h"

#include "DocumentWindowParts.h"
#include "StringGrid.h"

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
