#pragma once

#include "XlsWorkbook.h"

#include <QList>
#include <QString>

class QAbstractItemModel;
class QWidget;

// Export of a list to an .xls file through a save dialog, the same for every
// grid that exports.
namespace gridexport {

// The chosen name with ".xls" appended unless it already ends in "xls" in any
// case ("list" -> "list.xls"; "report.XLS" and "abcxls" stay as they are).
QString xlsFileName(const QString &chosen);

// The column titles in the first row, then every row of the model, each
// column typed as a whole: a list read from a statement by the statement's
// column types, any other model by its column's values (see
// spreadsheetcolumn::ofStatement). columns: the model columns written, in
// order (empty: all of them).
XlsWorkbook workbookOf(const QAbstractItemModel &model, const QList<int> &columns = {});

enum class Announce { Success, Nothing };

// Offers "myfile" of type xls; a cancelled dialog does nothing. A file that
// cannot be written gets the standard error box with its cause. "导出成功! " follows a
// written file when asked for. True when the file was written.
bool exportToXls(QWidget *parent, const QAbstractItemModel &model, Announce announce,
                 const QList<int> &columns = {});

} // namespace gridexport
