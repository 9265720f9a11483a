#pragma once

#include "SaleLedgerRows.h"
#include "StringGrid.h"

class GridLines;

// The grid of the documents that sell out of stock (the sales bill, the
// transfer out): the same columns in the same places, 0 holding the line
// number and 15 unused.
namespace salegrid {
enum Column {
    LineNo = 0,
    Model = 1,       // 型号规格
    Company = 2,     // 品牌
    Quantity = 3,    // 数量
    CostPrice = 4,   // 成本价, the average cost shown to the seller
    NetPrice = 5,    // 不含税单价
    GrossPrice = 6,  // 含税单价
    Unit = 7,        // 单位
    Class = 8,       // 分类
    Depot = 9,       // 库房
    NetAmount = 10,  // 不含税金额
    GrossAmount = 11,// 含税金额
    Profit = 12,     // 毛利
    Tax = 13,        // 税额
    StockRef = 14,   // 入库单号
    Spare = 15,
    ColumnCount = 16
};

// What both grids set alike: the titles (with the document's own for the
// profit and the tax), 100 rows, the model as key and model column, and the
// popup's gap tests on model and brand. Widths, key filters, pickers and
// colours are the document's.
StringGrid::Setup baseSetup(const QString &profitTitle, const QString &taxTitle);

// Columns 0 to 15 of one grid row.
QStringList rowCells(const GridLines &lines, int row);

// A saved or loaded line as the grid shows it: the net price with four
// decimals, the cost price, gross price, amounts, profit and tax with two.
QStringList shownCells(const SaleRowLine &line);

} // namespace salegrid
