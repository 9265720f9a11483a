#pragma once

#include "StringGrid.h"

#include <optional>

class GridLines;

// The line grid of the purchase inquiry and order windows, written once for
// both: columns, pickers, key filters, copying from the row above, popup
// gap tests, colours, the complete-line test and the totals.
namespace purchasegrid {

enum class Kind { Inquiry, Order };

// Columns of the inquiry grid; 7 is the spare column.
namespace inquiry {
enum Column { LineNo = 0, Model = 1, Company = 2, Quantity = 3, Pack = 4, Unit = 5, Remark = 6, Spare = 7, ColumnCount = 8 };
}
// Columns of the order grid; 11 is the spare column.
namespace order {
enum Column {
    LineNo = 0,
    Model = 1,     // 型号规格
    Company = 2,   // 品牌
    Quantity = 3,  // 数量
    UnitPrice = 4, // 单价
    Total = 5,     // 总金额
    Class = 6,     // 分类
    Unit = 7,      // 单位
    Pack = 8,      // 包装
    EndTime = 9,   // 到货日期
    Remark = 10,   // 备注
    Spare = 11,
    ColumnCount = 12
};
}

StringGrid::Setup gridSetup(Kind kind);

// A row 保存 keeps: inquiry 型号, 品牌 and 数量 filled; order also 单价.
GridLines::RowTest completeLine(Kind kind);

// What a double-click on an armed column opens.
enum class Picker { None, Lookup, Brand, Pack, Unit, Class };
Picker pickerAt(Kind kind, int col);

// Columns 0 to the spare column of one grid row.
QStringList rowCells(const GridLines &lines, Kind kind, int row);

// Order only: after a key in a row whose quantity and price are filled, its
// amount becomes quantity x price with two decimals. A cell that is no
// number leaves the amount as it is.
void applyTyping(GridLines &lines, int row);

// The labels under the grid, over the filled cells of every row: 总数量
// (and the order's 总金额) with two decimals; nothing for a column without a
// filled cell, so its label keeps its text.
struct Totals {
    std::optional<QString> quantity;
    std::optional<QString> amount;
};
Totals totalsOf(const GridLines &lines, Kind kind);

} // namespace purchasegrid
