#pragma once

#include "SheetRows.h"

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
class XlsWorkbook : public SheetRows<QVariantList>
{
public:
    // The limits of the format.
    static constexpr int maxRows = 65536;
    static constexpr int maxColumns = 256;

    // False with the cause in *error ("原因：…", for the user).
    bool saveAs(const QString &path, QString *error = nullptr) const;

    // The bytes of the file; empty with the cause in *error when the rows
    // do not fit the format.
    QByteArray toBytes(QString *error = nullptr) const;
};
