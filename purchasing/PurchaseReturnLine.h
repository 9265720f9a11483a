#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Columns of the purchase-return grid; 0 holds the line number, 14 is unused.
namespace purchasereturn {
enum Column {
    LineNo = 0,
    Supplier = 1,  // 供应商名称, the key of a line
    Model = 2,     // 型号规格
    Company = 3,   // 品牌
    Unit = 4,      // 单位
    Quantity = 5,  // 退货数量, the only cell typed into
    Price = 6,     // 单价: local purchase price of the receipt line
    Pack = 7,      // 包装
    Depot = 8,     // 库房
    Amount = 9,    // 金额
    Taskman = 10,  // 制单人
    Returned = 11, // 已退数量: returned before the save
    Purchased = 12,// 进货数量
    ReceiptLine = 13, // 进货ID: the receipt line, and so its stock lot
    Spare = 14,
    ColumnCount = 15
};
} // namespace purchasereturn

// One line of a purchase return: goods of one receipt line going back to
// the supplier, named as the draft table names its columns.
struct PurchaseReturnLine {
    QString supplier;
    QString model;
    QString company;
    QString unit;
    int quantity = 0;     // returned now
    double price = 0;     // local purchase price
    QString pack;
    QString depot;
    double total = 0;     // amount returned
    QString taskman;
    int restquantity = 0; // returned before
    int stquantity = 0;   // purchased
    int stid = 0;         // line of the receipt

    // Columns 1 to 13 of a grid row, texts trimmed; a blank number counts as
    // 0. Throws InvalidCell with the conversion's standard text.
    static PurchaseReturnLine fromCells(const QStringList &cells);
    // The 15 cells of a grid row, numbers as plain decimal text.
    QStringList toCells() const;
    // As 保存 rewrites the row: price and amount with two decimals.
    QStringList savedCells() const;
    // The line as a save stores it: the values savedCells() shows.
    PurchaseReturnLine rounded() const;

    // Whether the receipt line still holds the quantity: what it bought less
    // what went back before.
    bool withinReturnable() const { return qint64(quantity) + restquantity <= stquantity; }
};

namespace purchasereturn {
// The amount after a key in the quantity: quantity x price as a plain
// number, "0" while either cell is empty or no number.
QString amountText(const QString &quantity, const QString &price);
} // namespace purchasereturn
