#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The cells of a document's line grid, without any widget. Row 0 holds the
// column titles, column 0 the line numbers (always the row's own index),
// rows 1 and down the lines; the line columns are 1 to colCount() - 1. A row
// holds a line when its key cell, trimmed, is not empty.
//
// No operation ever loses a line: a compaction only reorders, an insertion
// grows the table when its last row is in use.
//
// A column may carry a filter on what its cells hold. Every write of a line
// cell passes it, whoever writes: typed, pasted, a dialog's line or the
// window's own arithmetic; text it refuses leaves the cell as it was.
class GridLines
{
public:
    // Whether one row passes a test; a row that fails is a gap.
    using RowTest = std::function<bool(const GridLines &, int row)>;
    // What a column's cells may hold: any text, digits only, digits and the
    // point, or those and the minus sign.
    enum class Filter { None, Digits, Decimal, SignedDecimal };

    GridLines(int colCount, int rowCount, int keyColumn = 1);

    int colCount() const { return m_colCount; }
    int rowCount() const { return int(m_rows.size()); }
    int keyColumn() const { return m_keyColumn; }

    QString cell(int col, int row) const;
    // Column 0 of the line rows belongs to the table and is not written; a
    // line cell takes only text its column's filter accepts. True when the
    // cell holds the text afterwards.
    bool setCell(int col, int row, const QString &text);
    void setTitles(const QStringList &titles);

    void setFilter(int col, Filter filter);
    Filter filter(int col) const;
    bool accepts(int col, const QString &text) const;
    static bool accepts(Filter filter, const QString &text);

    bool isBlank(int col, int row) const;
    bool holdsLine(int row) const;
    bool isRowEmpty(int row) const;
    // The last row with text in a line column; 0 when there is none.
    int lastOccupiedRow() const;

    void appendRow();
    // Never below the last occupied row + 1, so no row with text goes.
    void setRowCount(int rows);

    // A test passed by the rows whose listed cells all hold text.
    static RowTest filled(const QList<int> &columns);
    RowTest keyTest() const { return filled({m_keyColumn}); }

    // Closes the gaps: the rows that pass come first, in their order; then
    // the rows that fail but still hold a line, in their order; rows with
    // neither are emptied. Returns the number of rows that passed.
    int compact(const RowTest &passes);
    // Length of the unbroken run of passing rows from row 1: the lines a
    // save or print takes.
    int lineCount(const RowTest &passes) const;
    // The rows holding a line that lie outside that run: what a save with
    // this test would leave out.
    QList<int> droppedRows(const RowTest &passes) const;

    void clearRow(int row);
    void clearLines();
    // Empties the row and writes the cells (indexed by column) into it, the
    // table growing when the row lies past its end. False when a filter
    // refused a cell; that cell stays empty.
    bool writeRow(int row, const QStringList &cells);
    // Empties the row and compacts.
    void deleteRow(int row, const RowTest &passes);
    // Moves the row and every row below it down by one, leaving it empty;
    // the table grows when its last row is in use. Below the last occupied
    // row there is nothing to move and nothing changes. True when it moved.
    bool insertRow(int row);
    // Row 1 takes the row's cells; every other row is emptied.
    void keepOnly(int row);
    // Empty the rows above (below) the row, then compact.
    void dropAbove(int row, const RowTest &passes);
    void dropBelow(int row, const RowTest &passes);
    // When the row (2 or more) has no key, the columns are copied from the
    // row above, over what is there. True when it copied.
    bool copyDown(int row, const QList<int> &columns);

    struct ColumnSum {
        double total = 0;
        int filled = 0;         // cells that held text
        QList<int> unreadable;  // rows whose text is not a number, left out
    };
    ColumnSum columnSum(int col) const;

private:
    void renumber();

    int m_colCount;
    int m_keyColumn;
    QList<QStringList> m_rows; // [row][col]
    QList<Filter> m_filters;   // [col]
};
