#pragma once

#include <QString>
#include <QStringList>

// Columns of the sales-return grid; 0 holds the line number, 12 is unused.
// Everything but the quantity taken back comes from the sale line.
namespace returnsell {
enum Column {
    LineNo = 0,
    Model = 1,        // 型号规格
    Company = 2,      // 品牌
    Unit = 3,         // 单位
    Depot = 4,        // 库房
    Quantity = 5,     // 退货数量
    Price = 6,        // 含税价, the sale line's gross unit price
    Amount = 7,       // 价税合计
    Client = 8,       // 客户名称
    StockRef = 9,     // 原入库单
    SaleQuantity = 10,// 销售数量, what was left on the sale line when loaded
    SaleLine = 11,    // 销售明细ID, the sale line's seid
    Spare = 12,
    ColumnCount = 13
};
} // namespace returnsell

// One line of a sales return, named as the draft table names its columns.
struct ReturnSellLine {
    QString model;
    QString company;     // the brand
    QString unit;
    QString depot;
    int quantity = 0;    // taken back
    double inprice = 0;  // the sale line's gross unit price
    double sumtotal = 0; // quantity x inprice
    QString client;
    QString stockid;     // the sale line's stock reference
    int sequantity = 0;  // the sale line's quantity when loaded
    int seid = 0;        // the sale line within its sale

    // Columns 1 to 11 of a grid row, texts trimmed; a blank number counts as
    // 0. Throws InvalidCell with the conversion's standard text.
    static ReturnSellLine fromCells(const QStringList &cells);
    // The 13 cells of a grid row (line number and column 12 empty): the
    // price and the amount with two decimals.
    QStringList toCells() const;

    // As saved: the price in cents and the amount worked out from it, so
    // the amount never differs from quantity x price.
    ReturnSellLine rounded() const;
};
