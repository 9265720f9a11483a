#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A workbook of one sheet whose cells are text, written as .xlsx. Rows are
// collected first; saveAs writes the whole file under a temporary name beside
// the target and only then puts it in place of an old file, so a failed save
// leaves the old file as it was.
class XlsxWorkbook
{
public:
    // Row r, column c (both from 0) of the sheet.
    void addRow(const QStringList &cells) { m_rows.append(cells); }
    const QList<QStringList> &rows() const { return m_rows; }

    // False with the reason in *error.
    bool saveAs(const QString &path, QString *error = nullptr) const;

private:
    QList<QStringList> m_rows;
};
