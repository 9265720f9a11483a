#pragma once

#include <QString>
#include <QStringList>

// Columns of the loan-return grid; 0 holds the line number. Everything but
// the quantity returned, the remark and the return date comes from the loan
// line; column 12, not shown, holds that line's key.
namespace returnloan {
enum Column {
    LineNo = 0,
    Model = 1,      // 型号规格
    Company = 2,    // 品牌
    Quantity = 3,   // 归还数量, returned now
    Remark = 4,     // 备注
    RlTime = 5,     // 归还日期, as text
    Taskman = 6,    // 经手人
    StockId = 7,    // 入库单号 of the lot
    Returned = 8,   // 已归数量, the loan line's alquantity
    Lent = 9,       // 借出数量, the loan line's quantity
    Depot = 10,     // 库房
    Stid = 11,      // 库存ID
    LoanLineKey = 12, // the loan line's mno
    ColumnCount = 13
};
} // namespace returnloan

// One line of a loan return: the quantity given back on one loan line.
struct ReturnLoanLine {
    QString model;
    QString company;
    int quantity = 0;   // returned now
    QString remark;
    QString rltime;
    QString taskman;
    QString stockid;
    int alquantity = 0; // returned before, as shown
    int lent = 0;       // the loan line's quantity
    QString depot;
    int stid = 0;
    int loanmno = 0;    // the loan line's key

    // Columns 1 to 12 of a grid row. Throws InvalidCell.
    static ReturnLoanLine fromCells(const QStringList &cells);
    QStringList toCells() const;
};
