/*
 * Keeps a line grid as rows of text and moves, empties and counts its lines. Each row has exactly
 * m_colCount cells, so code that has checked its bounds may index m_rows directly. A row carries
 * its number in column 0 when it moves, so the operations that reorder or add rows end in
 * renumber(). What counts as a gap is left to the caller's RowTest, while holdsLine() looks at the
 * key cell alone; compact() and droppedRows() use both to find lines that fail the test.
 */
#include "GridLines.h"

#include <algorithm>

// There is at least the title row with one line below it, and the number column with one line
// column. GridLines(1, 0, 5) gives 2 columns, 2 rows and key column 1. The clamp needs m_colCount,
// which is declared, and so initialised, before m_keyColumn.
GridLines::GridLines(int colCount, int rowCount, int keyColumn)
    : m_colCount(std::max(colCount, 2))
    , m_keyColumn(std::clamp(keyColumn, 1, m_colCount - 1))
    , m_filters(m_colCount, Filter::None)
{
    const int rows = std::max(rowCount, 2);
    m_rows.reserve(rows);
    for (int r = 0; r < rows; ++r)
        m_rows.append(QStringList(QList<QString>(m_colCount)));
    renumber();
}

QString GridLines::cell(int col, int row) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_colCount)
        return {};
    return m_rows[row][col];
}

bool GridLines::setCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_colCount || (col == 0 && row > 0))
        return false;
    // Titles in row 0 pass no filter.
    if (row > 0 && !accepts(col, text))
        return false;
    m_rows[row][col] = text;
    return true;
}

void GridLines::setFilter(int col, Filter filter)
{
    // Only later writes are checked; text already in the column stays as it is.
    if (col >= 1 && col < m_colCount)
        m_filters[col] = filter;
}

GridLines::Filter GridLines::filter(int col) const
{
    return m_filters.value(col, Filter::None);
}

bool GridLines::accepts(int col, const QString &text) const
{
    return accepts(filter(col), text);
}

bool GridLines::accepts(Filter filter, const QString &text)
{
    // Characters are checked one by one, not the number they form: "1.2.3" passes Decimal, and
    // columnSum() then lists it as unreadable. Empty text passes each filter, so a cell can be
    // emptied.
    return std::all_of(text.begin(), text.end(), [filter](QChar ch) {
        const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        switch (filter) {
        case Filter::None: return true;
        case Filter::Digits: return digit;
        case Filter::Decimal: return digit || ch == QLatin1Char('.');
        case Filter::SignedDecimal: return digit || ch == QLatin1Char('.') || ch == QLatin1Char('-');
        }
        return true;
    });
}

void GridLines::setTitles(const QStringList &titles)
{
    for (int c = 0; c < m_colCount; ++c)
        m_rows[0][c] = titles.value(c);
}

bool GridLines::isBlank(int col, int row) const
{
    return cell(col, row).trimmed().isEmpty();
}

bool GridLines::holdsLine(int row) const
{
    return row >= 1 && !isBlank(m_keyColumn, row);
}

bool GridLines::isRowEmpty(int row) const
{
    // Column 0 is left out, as its line number would make each row look occupied.
    for (int c = 1; c < m_colCount; ++c)
        if (!isBlank(c, row))
            return false;
    return true;
}

int GridLines::lastOccupiedRow() const
{
    for (int r = rowCount() - 1; r >= 1; --r)
        if (!isRowEmpty(r))
            return r;
    return 0;
}

void GridLines::appendRow()
{
    m_rows.append(QStringList(QList<QString>(m_colCount)));
    renumber();
}

void GridLines::setRowCount(int rows)
{
    // With text down to row 7, a request for 3 rows gives 8: rows 0 to 7. The rows removed below
    // are therefore empty ones.
    rows = std::max({rows, 2, lastOccupiedRow() + 1});
    while (rowCount() > rows)
        m_rows.removeLast();
    while (rowCount() < rows)
        m_rows.append(QStringList(QList<QString>(m_colCount)));
    renumber();
}

GridLines::RowTest GridLines::filled(const QList<int> &columns)
{
    // The columns are captured by value because the test outlives this call. An empty list lets
    // each row pass.
    return [columns](const GridLines &lines, int row) {
        return std::none_of(columns.begin(), columns.end(), [&](int c) { return lines.isBlank(c, row); });
    };
}

int GridLines::compact(const RowTest &passes)
{
    QList<QStringList> passing;
    QList<QStringList> incomplete;
    for (int r = 1; r < rowCount(); ++r) {
        // Take rows A, blank, B, C, where B has a key but fails the test: the result is A, C, B
        // and the return value 2. A failing row without a key is emptied even if other cells hold
        // text.
        if (passes(*this, r))
            passing.append(m_rows[r]);
        else if (holdsLine(r))
            incomplete.append(m_rows[r]);
    }
    // Counted before the incomplete lines join the list, so they are not reported as passed.
    const int kept = int(passing.size());
    passing.append(incomplete);
    for (int r = 1; r < rowCount(); ++r)
        m_rows[r] = r - 1 < passing.size() ? passing[r - 1] : QStringList(QList<QString>(m_colCount));
    renumber();
    return kept;
}

int GridLines::lineCount(const RowTest &passes) const
{
    int r = 1;
    while (r < rowCount() && passes(*this, r))
        ++r;
    return r - 1;
}

QList<int> GridLines::droppedRows(const RowTest &passes) const
{
    QList<int> rows;
    // Starts at the first row that failed. A later row that passes is listed too if it has a key,
    // since the gap cuts it off.
    for (int r = lineCount(passes) + 1; r < rowCount(); ++r)
        if (holdsLine(r))
            rows.append(r);
    return rows;
}

void GridLines::clearRow(int row)
{
    if (row < 1 || row >= rowCount())
        return;
    for (int c = 1; c < m_colCount; ++c)
        m_rows[row][c].clear();
}

void GridLines::clearLines()
{
    for (int r = 1; r < rowCount(); ++r)
        clearRow(r);
}

bool GridLines::writeRow(int row, const QStringList &cells)
{
    if (row < 1)
        return false;
    while (row >= rowCount())
        appendRow();
    clearRow(row);
    bool all = true;
    // setCell stands before && so that it runs for each column, even after a refusal. A cell
    // missing from a short list is written as empty.
    for (int c = 1; c < m_colCount; ++c)
        all = setCell(c, row, cells.value(c)) && all;
    return all;
}

void GridLines::deleteRow(int row, const RowTest &passes)
{
    clearRow(row);
    compact(passes);
}

bool GridLines::insertRow(int row)
{
    const int last = lastOccupiedRow();
    if (row < 1 || row > last)
        return false;
    // Without a spare row at the end, the shift would push the last line out.
    if (last == rowCount() - 1)
        m_rows.append(QStringList(QList<QString>(m_colCount)));
    // With last = 3 and row = 2, rows 2 and 3 become 3 and 4, and the empty row 4 becomes row 5,
    // which is last + 2; removing it restores the row count.
    m_rows.insert(row, QStringList(QList<QString>(m_colCount)));
    // The row pushed off the end was empty: last + 1 held nothing.
    m_rows.removeAt(last + 2);
    renumber();
    return true;
}

void GridLines::keepOnly(int row)
{
    if (row < 1 || row >= rowCount())
        return;
    // Copied first, because clearLines() empties this row too.
    const QStringList kept = m_rows[row];
    clearLines();
    m_rows[1] = kept;
    renumber();
}

void GridLines::dropAbove(int row, const RowTest &passes)
{
    for (int r = 1; r < row && r < rowCount(); ++r)
        clearRow(r);
    compact(passes);
}

void GridLines::dropBelow(int row, const RowTest &passes)
{
    // The lower bound of 1 keeps the titles when row is negative.
    for (int r = std::max(row + 1, 1); r < rowCount(); ++r)
        clearRow(r);
    compact(passes);
}

bool GridLines::copyDown(int row, const QList<int> &columns)
{
    // Row 1 is refused because the row above it holds the titles.
    if (row < 2 || row >= rowCount() || holdsLine(row))
        return false;
    for (int c : columns)
        if (c >= 1 && c < m_colCount)
            m_rows[row][c] = m_rows[row - 1][c];
    return true;
}

GridLines::ColumnSum GridLines::columnSum(int col) const
{
    ColumnSum sum;
    for (int r = 1; r < rowCount(); ++r) {
        const QString text = cell(col, r).trimmed();
        if (text.isEmpty())
            continue;
        // Unreadable cells count as filled: "2", "", "x", "3.5" give total 5.5, filled 3 and
        // unreadable {3}.
        ++sum.filled;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (ok)
            sum.total += value;
        else
            sum.unreadable.append(r);
    }
    return sum;
}

void GridLines::renumber()
{
    for (int r = 1; r < rowCount(); ++r)
        m_rows[r][0] = QString::number(r);
}
