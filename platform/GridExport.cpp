/*
 * Asks for a file name, turns a model into a workbook and saves it, reporting the outcome in
 * message boxes. exportToXls runs the steps in that order and builds nothing until a name is
 * chosen. workbookOf goes through the model once, row by row, and keeps the same values by column
 * beside the rows, because the columns are typed only after the last row has been read.
 */
#include "GridExport.h"

#include "FileDialogDates.h"
#include "MessageService.h"
#include "ModalRunner.h"
#include "PagedQueryModel.h"

#include <QAbstractItemModel>
#include <QFileDialog>
#include <QSqlField>

namespace gridexport {

namespace {

QString askFileName(QWidget *parent)
{
    QFileDialog dialog(parent);
    filedialog::showDatesInProgramLocale(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("*.xls"));
    dialog.selectFile(QStringLiteral("myfile"));
    if (modal::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString xlsFileName(const QString &chosen)
{
    if (chosen.right(3).compare(QStringLiteral("xls"), Qt::CaseInsensitive) == 0)
        return chosen;
    return chosen + QStringLiteral(".xls");
}

XlsWorkbook workbookOf(const QAbstractItemModel &model, const QList<int> &columns)
{
    // From here on i is a position in the file and written[i] the model column: with columns {3,
    // 1}, model column 3 is written first.
    QList<int> written = columns;
    if (written.isEmpty()) {
        for (int c = 0; c < model.columnCount(); ++c)
            written << c;
    }
    XlsWorkbook workbook;
    QVariantList titles;
    for (const int c : std::as_const(written))
        titles.append(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    workbook.addTitles(titles);
    QList<QVariantList> byColumn(written.size());
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList cells;
        for (int i = 0; i < written.size(); ++i) {
            cells.append(model.data(model.index(r, written.at(i)), Qt::EditRole));
            byColumn[i].append(cells.last());
        }
        workbook.addRow(cells);
    }
    // A list read from a statement types each column by the statement's
    // column; any other model by its column's values.
    const auto *query = qobject_cast<const PagedQueryModel *>(&model);
    QList<SpreadsheetColumn> kinds;
    for (int i = 0; i < written.size(); ++i) {
        // The statement's field is found by the model's column number, while byColumn goes by
        // position in the file. Other models pass an invalid type, which leaves the values to
        // decide.
        const QMetaType type = query ? query->record().field(written.at(i)).metaType() : QMetaType();
        kinds << spreadsheetcolumn::ofStatement(type, byColumn.at(i));
    }
    workbook.setColumns(kinds);
    return workbook;
}

bool exportToXls(QWidget *parent, const QAbstractItemModel &model, Announce announce, const QList<int> &columns)
{
    const QString chosen = askFileName(parent);
    // Empty means that the dialog was cancelled, so no message is shown.
    if (chosen.isEmpty())
        return false;
    QString error;
    if (!workbookOf(model, columns).saveAs(xlsFileName(chosen), &error)) {
        msgbox::error(parent, QStringLiteral("保存文件出现异常！\n") + error);
        return false;
    }
    if (announce == Announce::Success)
        msgbox::info(parent, QStringLiteral("系统信息"), QStringLiteral("导出成功! "), msgbox::Icon::Information);
    return true;
}

} // namespace gridexport
