#pragma once

#include "SpreadsheetValue.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// A workbook of one sheet written as an Excel 97-2003 file (BIFF8 records in
// an OLE compound file), for readers that do not know .xlsx. Each column
// writes its cells alike (SpreadsheetColumn): numbers and dates as such in a
// number or date column, a value that is neither there, and every value of
// a text column, as Unicode text. A column without a kind writes a number
// value as a number and anything else as text; title rows are text. An
// invalid or empty cell is left blank. saveAs writes under a temporary name
// and only then replaces the target, so a failed save leaves an old file as
// it was.
class XlsWorkbook
{
public:
    // The limits of the format.
    static constexpr int maxRows = 65536;
    static constexpr int maxColumns = 256;

    void addRow(const QVariantList &cells)
    {
        m_rows.append(cells);
        m_titleRow.append(false);
    }
    // A row of titles: text whatever the columns hold.
    void addTitles(const QVariantList &titles)
    {
        m_rows.append(titles);
        m_titleRow.append(true);
    }
    void setColumns(const QList<SpreadsheetColumn> &columns) { m_columns = columns; }
    const QList<QVariantList> &rows() const { return m_rows; }
    const QList<SpreadsheetColumn> &columns() const { return m_columns; }

    // False with the cause in *error ("原因：…", for the user).
    bool saveAs(const QString &path, QString *error = nullptr) const;

    // The bytes of the file; empty with the cause in *error when the rows
    // do not fit the format.
    QByteArray toBytes(QString *error = nullptr) const;

private:
    QList<QVariantList> m_rows;
    QList<bool> m_titleRow;
    QList<SpreadsheetColumn> m_columns;
};
