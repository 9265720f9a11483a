#pragma once

#include <QString>
#include <QStringList>

// Columns of the loan grid; 0 holds the line number, 10 is unused. Model,
// brand and the lot columns come from the lot picked; price, quantity,
// return date and remark are typed.
namespace loan {
enum Column {
    LineNo = 0,
    Model = 1,      // 型号规格
    Company = 2,    // 品牌
    Price = 3,      // 借出价
    Quantity = 4,   // 借出数量
    ReturnTime = 5, // 归还日期, free text
    Remark = 6,     // 备注
    StockId = 7,    // 入库单号 of the lot
    Depot = 8,      // 库房 of the lot
    Stid = 9,       // 库存ID, the lot's line
    Spare = 10,
    ColumnCount = 11
};
} // namespace loan

// One line of a loan, named as loantable names its columns. Model, brand,
// stockid, depot and stid name the stock lot lent from.
struct LoanLine {
    QString model;
    QString company;
    double price = 0;
    int quantity = 0;
    QString returntime;
    QString remark;
    QString stockid;
    QString depot;
    int stid = 0;

    // Columns 1 to 9 of a grid row, texts trimmed; a blank number counts as
    // 0. Throws InvalidCell with the conversion's standard text.
    static LoanLine fromCells(const QStringList &cells);
    // The 11 cells of a grid row, the price with two decimals.
    QStringList toCells() const;
};

// What the loan quantity dialog checks of the typed quantity and price
// against the picked lot, before it writes the line.
namespace loanentry {

inline QString emptyText() { return QStringLiteral("数量和销售价格不能为空! "); }
inline QString overStockText() { return QStringLiteral("借出数量大于库存不能执行，请重输在确定! "); }

// Empty when the entry may go in; else the refusal. The lot's lent quantity
// plays no part. Throws NotANumber for a text that is no number.
QString refusal(const QString &quantity, const QString &price, const QString &lotQuantity);

// The grid row for the lot: model, brand, price, quantity and the lot's
// stockid, warehouse and line; return date and remark left empty.
QStringList lineCells(const QString &model, const QString &company, const QString &quantity, const QString &price,
                      const QString &stockid, const QString &depot, const QString &stid);

} // namespace loanentry
