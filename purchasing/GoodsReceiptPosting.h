#pragma once

#include "DocumentOutcome.h"

#include <QString>

class Database;

// 入库: takes a saved goods-received draft into stock, in one transaction.
// It deletes the draft first and posts exactly the lines it deleted, so one
// draft is posted at most once: a second posting changes nothing and says
// so. Then per line a ledger row (stocktable2), a stock lot (storagedetail),
// the stock total raised or created (storage), a payable (stockfinance) and
// a purchase-journal row (stocksupplier); finally the supplier's balance is
// raised by the sum of the lines' amounts. Any failure rolls all of it back.
class GoodsReceiptPosting
{
public:
    explicit GoodsReceiptPosting(Database &db);

    static QString questionTitle() { return QStringLiteral("提示信息"); }
    static QString questionText() { return QStringLiteral("确认要入库吗？"); }
    static QString quantityText() { return QStringLiteral("对不起数量有误，请核对后在进行！"); }

    // The number as the window shows it. Nothing is shown or asked here.
    DocumentOutcome post(const QString &stockno);

private:
    Database &m_db;
};
