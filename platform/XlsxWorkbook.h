#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A workbook of one sheet written as .xlsx. Cells are given as text and land
// as a spreadsheet program takes typed text (SpreadsheetValue): numbers and
// dates as such, the rest as text. Rows are
// collected first; saveAs writes the whole file under a temporary name beside
// the target and only then puts it in place of an old file, so a failed save
// leaves the old file as it was.
class XlsxWorkbook
{
public:
    // Row r, column c (both from 0) of the sheet.
    void addRow(const QStringList &cells) { m_rows.append(cells); }
    const QList<QStringList> &rows() const { return m_rows; }

    // False with the cause in *error ("原因：…", for the user).
    bool saveAs(const QString &path, QString *error = nullptr) const;

private:
    QList<QStringList> m_rows;
};
