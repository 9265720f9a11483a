#pragma once

#include "SpreadsheetValue.h"

#include <QList>

// The rows of a one-sheet workbook as they are collected before it is
// written: title rows (text whatever the columns hold) and rows written as
// their columns hold them.
template <typename Row>
class SheetRows
{
public:
    void addRow(const Row &cells) { add(cells, false); }
    void addTitles(const Row &titles) { add(titles, true); }
    void setColumns(const QList<SpreadsheetColumn> &columns) { m_columns = columns; }

    const QList<Row> &rows() const { return m_rows; }
    const QList<SpreadsheetColumn> &columns() const { return m_columns; }
    bool isTitleRow(qsizetype row) const { return m_titleRow.value(row); }

private:
    void add(const Row &cells, bool titles)
    {
        m_rows.append(cells);
        m_titleRow.append(titles);
    }

    QList<Row> m_rows;
    QList<bool> m_titleRow;
    QList<SpreadsheetColumn> m_columns;
};
