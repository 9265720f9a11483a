#pragma once

#include <QString>
#include <QStringList>

// The fields of the receiving line dialog (goods received, transfer in) as
// typed, with the dialog's arithmetic and check. No widgets: the dialog fills it and writes the cells
// it returns into its row of the window's grid.
struct ReceivingLineEntry {
    QString model;      // 型号规格
    QString company;    // 品牌
    QString quantity;   // 进货数量
    QString price;      // 进货进价, document currency
    QString inquantity; // 入库数量
    QString amount;     // 进货金额, computed
    QString depot;      // 库房
    QString unit;       // 单位
    QString pack;       // 包装
    QString bearingClass; // 分类
    QString taskman;    // 进货人
    QString stocktime;  // 时货日期

    static QString incompleteMessage() { return QStringLiteral("请添写完整的信息! "); }
    static QString failedMessage() { return QStringLiteral("你保存失败! "); }

    // 进货金额 for the typed quantity and price, "%.2f"; empty unless both
    // are filled and numbers.
    static QString amountFor(const QString &quantity, const QString &price);

    // incompleteMessage() when model, brand, quantity, price or amount is
    // empty, else empty.
    QString refusal() const;

    // The cells of a grid row for the line (indexes are the grid columns),
    // with the window's exchange-rate text: local price = rate x price and
    // amount = amount x rate, both unrounded. Throws NotANumber when the rate,
    // price or amount is no number; then nothing is to be written.
    QStringList toCells(const QString &rateText) const;

    // After a line is taken: empties what differs from line to line; brand,
    // warehouse, unit, package, class, receiver and date stay.
    void clearForNextLine();
};
