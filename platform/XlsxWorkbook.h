#pragma once

#include "SheetRows.h"

#include <QList>
#include <QString>
#include <QStringList>

// A workbook of one sheet written as .xlsx. Cells are given as text; each
// column writes its cells alike (SpreadsheetColumn): in a number or date
// column what reads as a number or a date lands as one, the rest as text; a
// column without a kind and every title row are text. Rows are collected
// first; saveAs writes the whole file under a temporary name beside the
// target and only then puts it in place of an old file, so a failed save
// leaves the old file as it was. The file gets the old file's permissions,
// or those the umask leaves for a new one.
class XlsxWorkbook : public SheetRows<QStringList>
{
public:
    // False with the cause in *error ("原因：…", for the user).
    bool saveAs(const QString &path, QString *error = nullptr) const;
};
