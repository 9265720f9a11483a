#pragma once

#include <QString>
#include <QStringList>

// Columns of the quotation grid; 0 holds the line number, 9 is unused.
namespace quote {
enum Column {
    LineNo = 0,
    Model = 1,    // 型号规格
    Company = 2,  // 品牌
    Price = 3,    // 单价
    Quantity = 4, // 数量
    Amount = 5,   // 金额
    Unit = 6,     // 单位
    Pack = 7,     // 包装
    Delivery = 8, // 货期
    Spare = 9,
    ColumnCount = 10
};

// The amount of a priced line in cents: quantity x unit price.
double amountOf(double price, int quantity);
// A unit price as the documents show it: two decimals at least, never fewer
// digits than it holds, so showing and saving again never rounds it.
QString priceText(double price);
// An amount with two decimals.
QString amountText(double amount);
} // namespace quote

// One line of a quotation, named as quotetable names its columns.
struct QuoteLine {
    QString model;
    QString company; // the brand
    double price = 0;
    int quantity = 0;
    double total = 0; // amountOf(price, quantity)
    QString unit;
    QString pack;
    QString remark;  // 货期, the delivery time

    // Columns 1 to 8 of a grid row, texts trimmed, the amount worked out
    // from price and quantity. Throws InvalidCell with the conversion's text.
    static QuoteLine fromCells(const QStringList &cells);
    // The 10 cells of a grid row (line number and column 9 empty).
    QStringList cells() const;
};
