/*
 * Holds one worksheet in an optional that also serves as the connected flag: Connect fills it,
 * ExportGrid writes a grid into it and SaveAs hands it to the file.
 */
#include "ChangeExcel.h"

#include <QAbstractItemModel>

TOLEExcel::TOLEExcel(QObject *owner)
    : QObject(owner)
{
}

void TOLEExcel::SetVisible(bool visible)
{
    if (connected())
        m_visible = visible;
}

void TOLEExcel::Connect()
{
    m_sheet.emplace();
}

void TOLEExcel::ExportGrid(const QAbstractItemModel &grid, const QList<SpreadsheetColumn> &columns)
{
    // Without a sheet the export returns silently; SaveAs is the call that reports it.
    if (!m_sheet)
        return;
    // A fresh workbook, so a second export does not append to the first one's rows.
    m_sheet.emplace();
    m_sheet->setColumns(columns);
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c)
            cells << grid.index(r, c).data().toString();
        if (r == 0)
            m_sheet->addTitles(cells);
        else
            m_sheet->addRow(cells);
    }
}

bool TOLEExcel::SaveAs(const QString &fileName, QString *error)
{
    if (!m_sheet) {
        if (error)
            *error = QStringLiteral("原因：没有可保存的工作表。");
        return false;
    }
    return m_sheet->saveAs(fileName, error);
}
