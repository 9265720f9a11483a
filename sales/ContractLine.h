#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Columns of the contract grid; 0 holds the line number.
namespace contract {
enum Column {
    LineNo = 0,
    Model = 1,    // 型号规格
    Company = 2,  // 品牌
    Quantity = 3, // 数量
    Price = 4,    // 单价
    Amount = 5,   // 总金额
    Unit = 6,     // 单位
    Arrival = 7,  // 到货日期
    ColumnCount = 8
};
} // namespace contract

// One line of a sales contract, named as the table contract names its columns.
struct ContractLine {
    QString model;
    QString company; // the brand
    int quantity = 0;
    double price = 0;
    double total = 0; // quantity x price in cents
    QString unit;
    QDate endtime;    // arrival date; null when none was given

    // Columns 1 to 7 of a grid row, texts trimmed, the amount worked out
    // from price and quantity. Throws InvalidCell with the conversion's text.
    static ContractLine fromCells(const QStringList &cells);
    // The 8 cells of a grid row (line number empty).
    QStringList cells() const;
};
