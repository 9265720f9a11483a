#pragma once

#include <QString>
#include <QStringList>

// One line of a purchase order, named as the draft table names its columns.
struct PurchaseOrderLine {
    QString model;
    QString company;      // the brand
    int quantity = 0;
    double unitprice = 0;
    double total = 0;     // the line's amount
    QString bearingClass; // column class
    QString units;
    QString pack;
    QString endtime;      // 到货日期 as typed
    QString remark;

    // Columns 1 to 10 of a grid row, texts trimmed; a blank number counts as
    // 0. Throws InvalidCell when a number cell holds no number.
    static PurchaseOrderLine fromCells(const QStringList &cells);
    // The cells of a grid row as 保存 rewrites them: price and amount with
    // two decimals.
    QStringList toCells() const;
    // The line as a save stores it: price and amount as shown.
    PurchaseOrderLine rounded() const;
};
