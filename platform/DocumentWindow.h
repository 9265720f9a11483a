#pragma once

#include "GridLines.h"
#include "LineTarget.h"
#include "UnsavedChanges.h"

#include <QWidget>

class Database;
class QLabel;
class StringGrid;

// What every document window is made of: its database, its line grid
// "StringGrid1", the busy panel "Panel1" and the record of unsaved changes,
// with the few questions asked of the grid. A document window derives from
// it, builds its own header, grid and buttons with docwindow's parts, keeps
// its own State enum with one setState, and implements the rest of
// LineTarget for its look-up and line dialog.
class DocumentWindow : public QWidget, public LineTarget
{
    Q_OBJECT
public:
    StringGrid *grid() const { return StringGrid1; }
    QString cell(int col, int row) const;
    // The rows from row 1 down to the first without a key.
    int lineCount() const;
    bool holdsLine(int row) const override;

protected:
    DocumentWindow(Database &db, QWidget *parent);

    // Closes the gaps between the lines that pass the test; the lines kept.
    int compactLines(const GridLines::RowTest &test);

    // Shows saved or loaded lines in place of the grid's, without counting
    // as a change: one row of cells per line, the grid holding minimumRows
    // rows (or the rows it has, without a minimum) and an empty row after
    // the lines.
    template <class Line, class CellsOf>
    void showLines(const QList<Line> &lines, CellsOf cellsOf, int minimumRows = 0)
    {
        QList<QStringList> rows;
        for (const Line &line : lines)
            rows << cellsOf(line);
        showRows(rows, minimumRows);
    }
    void showRows(const QList<QStringList> &rows, int minimumRows);

    Database &m_db;
    docwindow::UnsavedChanges m_changes;
    StringGrid *StringGrid1 = nullptr; // made by the window's build
    QLabel *Panel1 = nullptr;
};
