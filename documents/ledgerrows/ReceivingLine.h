#pragma once

#include "GridCells.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

class GridLines;

// Columns of the grid of the documents that take goods into stock (goods
// received, transfer in); 0 holds the line number, 20 is unused.
namespace receivinggrid {
enum Column {
    LineNo = 0,
    Model = 1,       // 型号规格
    Company = 2,     // 品牌
    Quantity = 3,    // 进货数量
    Depot = 4,       // 库房
    Unit = 5,        // 单位
    Pack = 6,        // 包装
    Class = 7,       // 分类
    InQuantity = 8,  // 入库数量
    Price = 9,       // 进货进价
    Rate = 10,       // 汇率
    InPrice = 11,    // 进货本币价
    PriceCost = 12,  // 进货成本价
    Retail = 13,     // 零售价
    Job = 14,        // 批发价
    MinPrice = 15,   // 最低价
    Taskman = 16,    // 进货人
    Total = 17,      // 进货金额
    CostTotal = 18,  // 总金额
    StockTime = 19,  // 进货日期
    Spare = 20,
    ColumnCount = 21
};

// The cells a line needs to be saved (the save's compaction test).
inline const QList<int> kSaveColumns{Model, Company, Quantity, Depot, Price};
} // namespace receivinggrid


// One line taken into stock (goods received, transfer in). Prices without a currency note are in local
// currency; price is in the document's currency.
struct ReceivingLine {
    QString model;
    QString company;
    int quantity = 0;     // purchased
    QString depot;
    QString unit;
    QString pack;
    QString bearingClass; // column class
    int inquantity = 0;   // taken into stock
    double price = 0;     // purchase price, document currency
    double rate = 0;      // exchange rate
    double inprice = 0;   // purchase price, local currency
    double pricecost = 0; // cost price: inprice plus the share of the extra cost
    double retail = 0;
    double job = 0;       // wholesale
    double minprice = 0;
    QString taskman;
    double total = 0;     // quantity x inprice
    double costtotal = 0; // total plus the share of the extra cost
    QDate stocktime;      // invalid while the cell is empty

    // Columns 1 to 19 of a grid row, texts trimmed; a blank number counts as
    // 0 and a blank date stays invalid. Throws InvalidCell.
    static ReceivingLine fromCells(const QStringList &cells);
    static ReceivingLine fromGrid(const GridLines &grid, int row);
    // The 21 cells of a grid row (line number and column 20 left empty),
    // numbers as plain decimal text.
    QStringList toCells() const;
    void toGrid(GridLines &grid, int row) const;
};
