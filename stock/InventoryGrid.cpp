/*
 * Sets up the stocktaking grid and carries its rows between cell text and InventoryLine, with the
 * Column enum as the shared index. A picked lot enters through lineCells as text; rowCells takes a
 * row out of the grid, lineFromCells turns it into typed values and lineToCells writes such values
 * back. Numbers are converted on the way out of the grid, so a cell may hold unconverted text
 * until then.
 */
#include "InventoryGrid.h"

#include "GridCells.h"

namespace inventory {

StringGrid::Setup gridSetup()
{
    using Command = StringGrid::Command;
    StringGrid::Setup s;
    s.titles = QStringList{QStringLiteral("序号"), QStringLiteral("型号规格"), QStringLiteral("品牌"),
                           QStringLiteral("数量"), QStringLiteral("库房"),     QStringLiteral("分类"),
                           QStringLiteral("包装"), QStringLiteral("单位"),     QStringLiteral("备注")};
    // One width per title, matched by position for columns 0 to 8; a column added to one list has
    // to be added to the other and to the enum.
    s.widths = {45, 130, 90, 70, 90, 70, 70, 50, 160};
    s.spareWidth = 8;
    s.rowCount = 100;
    s.keyColumn = Model;
    s.modelColumn = Model;
    // Model and brand are enough for these commands; completeLine() also asks for the quantity.
    const GridLines::RowTest modelBrand = GridLines::filled({Model, Company});
    s.gapTests = {{Command::InsertRow, modelBrand}, {Command::DiscardAbove, modelBrand},
                  {Command::DiscardBelow, modelBrand}};
    // A gain is typed with a minus sign.
    s.keyFilters = {{Quantity, StringGrid::KeyFilter::SignedDecimal}};
    s.pickers = {{Model, LineNo}};
    s.columnColours = {{Model, StringGrid::clInfoBk()},
                       {Company, StringGrid::clSkyBlue()},
                       {Quantity, StringGrid::clSkyBlue()}};
    s.questionTitle = QStringLiteral("Information");
    return s;
}

// Quantity, Pack and Remark are left out because the user may type them.
QList<int> pickedColumns()
{
    return {Model, Company, Depot, Class, Unit};
}

GridLines::RowTest completeLine()
{
    return GridLines::filled({Model, Company, Quantity});
}

// Starts at LineNo and runs through Spare, so a cell's index in the result equals its column
// number, which lineFromCells relies on.
QStringList rowCells(const GridLines &lines, int row)
{
    QStringList cells;
    for (int col = 0; col < ColumnCount; ++col)
        cells << lines.cell(col, row);
    return cells;
}

InventoryLine lineFromCells(const QStringList &cells)
{
    InventoryLine l;
    l.model = gridcells::text(cells, Model);
    l.company = gridcells::text(cells, Company);
    l.quantity = gridcells::wholeNumber(cells, Quantity);
    l.depot = gridcells::text(cells, Depot);
    l.bearingClass = gridcells::text(cells, Class);
    l.pack = gridcells::text(cells, Pack);
    l.unit = gridcells::text(cells, Unit);
    l.remark2 = gridcells::text(cells, Remark);
    return l;
}

// The sign of the quantity is kept, so a gain of 3 is written as "-3" and reads back as -3. LineNo
// and Spare stay empty.
QStringList lineToCells(const InventoryLine &l)
{
    QStringList cells(ColumnCount);
    cells[Model] = l.model;
    cells[Company] = l.company;
    cells[Quantity] = QString::number(l.quantity);
    cells[Depot] = l.depot;
    cells[Class] = l.bearingClass;
    cells[Pack] = l.pack;
    cells[Unit] = l.unit;
    cells[Remark] = l.remark2;
    return cells;
}

} // namespace inventory

namespace inventoryentry {

QStringList lineCells(const LotOfLine &lot, const QString &quantity)
{
    using namespace inventory;
    QStringList cells(ColumnCount);
    cells[Model] = lot.model;
    cells[Company] = lot.company;
    // Kept as text: "abc" would pass here and be rejected when lineFromCells reads the row.
    cells[Quantity] = quantity.trimmed();
    cells[Depot] = lot.depot;
    cells[Class] = lot.bearingClass;
    cells[Pack] = lot.pack;
    cells[Unit] = lot.unit;
    return cells;
}

} // namespace inventoryentry
