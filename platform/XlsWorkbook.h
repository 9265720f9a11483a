#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// A workbook of one sheet written as an Excel 97-2003 file (BIFF8 records in
// an OLE compound file), for readers that do not know .xlsx. A cell holding a
// number (int, double, ...) is written as a number, anything else as Unicode
// text; an invalid or empty cell is left blank. saveAs writes under a
// temporary name and only then replaces the target, so a failed save leaves
// an old file as it was.
class XlsWorkbook
{
public:
    // The limits of the format.
    static constexpr int maxRows = 65536;
    static constexpr int maxColumns = 256;

    void addRow(const QVariantList &cells) { m_rows.append(cells); }
    const QList<QVariantList> &rows() const { return m_rows; }

    // False with the cause in *error ("原因：…", for the user).
    bool saveAs(const QString &path, QString *error = nullptr) const;

    // The bytes of the file; empty with the cause in *error when the rows
    // do not fit the format.
    QByteArray toBytes(QString *error = nullptr) const;

private:
    QList<QVariantList> m_rows;
};
