#pragma once

#include "InventoryDraftRows.h"
#include "StringGrid.h"

// Columns of the stocktaking grid; 0 holds the line number, 9 is unused.
// Model, brand, warehouse, class and unit come from the lot picked; the
// quantity, package and remark are typed.
namespace inventory {
enum Column {
    LineNo = 0,
    Model = 1,    // 型号规格
    Company = 2,  // 品牌
    Quantity = 3, // 数量: positive a loss, negative a gain
    Depot = 4,    // 库房
    Class = 5,    // 分类
    Pack = 6,     // 包装
    Unit = 7,     // 单位
    Remark = 8,   // 备注
    Spare = 9,
    ColumnCount = 10
};

// Titles, widths, keys, the lot picker on the model column, colours.
StringGrid::Setup gridSetup();

// The columns only the lot pick fills.
QList<int> pickedColumns();

// A row 保存 takes as it is: model, brand and quantity filled.
GridLines::RowTest completeLine();

QStringList rowCells(const GridLines &lines, int row);

// A grid row read as a line, texts trimmed. The quantity must be a whole
// number: throws InvalidCell otherwise.
InventoryLine lineFromCells(const QStringList &cells);
QStringList lineToCells(const InventoryLine &line);

} // namespace inventory

// What the stocktaking line dialog checks and writes for a picked lot.
namespace inventoryentry {

inline QString emptyText() { return QStringLiteral("数量和销售价格不能为空! "); }

struct LotOfLine {
    QString model;
    QString company;
    QString depot;
    QString bearingClass;
    QString pack;
    QString unit;
};

// The grid row for the lot with the typed difference; package and remark
// are the user's to add.
QStringList lineCells(const LotOfLine &lot, const QString &quantity);

} // namespace inventoryentry
