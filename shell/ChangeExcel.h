#pragma once

#include "XlsxWorkbook.h"

#include <QFont>
#include <QObject>
#include <QString>

#include <optional>

class QAbstractItemModel;

// Copies a string grid into a new worksheet and saves it as an .xlsx
// workbook. Connect starts a new workbook (no outside program is needed, so
// it always succeeds); ExportGrid and SaveAs do nothing until then. Grid
// cell (c, r) goes into sheet cell (r + 1, c + 1); row 0 holds the titles,
// the other rows are written as their columns hold them.
class TOLEExcel : public QObject
{
    Q_OBJECT
public:
    explicit TOLEExcel(QObject *owner = nullptr);

    // Kept as properties of the component; the cells are written in the
    // workbook's default font whatever they say.
    QFont TitleFont() const { return m_titleFont; }
    QFont CellFont() const { return m_cellFont; }
    void SetTitleFont(const QFont &font) { m_titleFont = font; }
    void SetCellFont(const QFont &font) { m_cellFont = font; }
    bool IgnoreFont = true;
    QString FileName;

    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);

    void Connect();
    bool connected() const { return m_sheet.has_value(); }
    // Every row and column of the grid's model, its header row (row 0)
    // included, as the grid shows them; columns: what each grid column holds
    // (a column without one is text).
    void ExportGrid(const QAbstractItemModel &grid, const QList<SpreadsheetColumn> &columns);
    // False with the cause in *error when the file cannot be written, and
    // when not connected.
    bool SaveAs(const QString &fileName, QString *error = nullptr);

    // The sheet's rows as ExportGrid left them (empty when not connected).
    QList<QStringList> rows() const { return m_sheet ? m_sheet->rows() : QList<QStringList>{}; }

private:
    std::optional<XlsxWorkbook> m_sheet;
    QFont m_titleFont;
    QFont m_cellFont;
    bool m_visible = false;
};
