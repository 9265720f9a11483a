#pragma once

#include "SellLine.h"
#include "StockBatchLookup.h"

#include <QString>
#include <QStringList>

// What 确定 of the sales line dialog must do before it writes the line.
struct SellLineCheck {
    QString refusal;        // shown under refusalTitle(); the dialog stays open. Empty: none
    bool belowCost = false; // ask SellLineEntry::belowCostQuestion() first; No ends
    bool mayUndercut = false; // after Yes: the user holds "W"; otherwise noRightText()

    static QString refusalTitle() { return QStringLiteral("系统信息"); }
};

// The two fields of the sales line dialog as typed, with its checks and
// arithmetic. No widgets: the dialog asks what the check says and writes
// the cells of line() into its window's target row.
struct SellLineEntry {
    QString quantity; // 销售数量, digits
    QString price;    // 销售价格: gross in gross-led mode, net in net-led mode

    static QString emptyText() { return QStringLiteral("数量和销售价格不能为空! "); }
    static QString aboveStockText() { return QStringLiteral("销售数量大于库存不能执行，请重输在确定! "); }
    static QString belowCostQuestion() { return QStringLiteral("销售价格低于进货平均价！确认要销售吗？"); }
    static QString belowCostTitle() { return QStringLiteral("确认"); }
    static QString noRightText() { return QStringLiteral("对不起你没有权限销售! "); }

    // The checks in the dialog's order: both fields filled, the quantity
    // within the stock total (equal passes), then a price strictly below the
    // average cost. Throws NotANumber when a field holds no number.
    SellLineCheck check(const BatchTotals &totals, const QString &rightsString) const;

    // The 16 cells of the grid row for the picked lot, by the bill's tax rate
    // and price mode. Throws NotANumber as check() does.
    QStringList line(const PickedBatch &batch, const BatchTotals &totals, double taxRate, sell::PriceMode mode) const;
};
