#pragma once

#include "DocumentOutcome.h"

#include <QString>

class Database;

// 执行 of a saved stocktaking, in one transaction. The draft is deleted
// first and exactly the lines deleted are posted, so a draft is posted at
// most once. The lines of one stock (model, brand, warehouse) are taken
// together: their losses must be held by the stock's lots, their gains go
// into the oldest lot still holding stock, then the losses are drawn from
// the lots oldest first; each lot's total follows its quantity. The stock
// totals change by the difference, in key order, and the ledger
// (Inventorytable2) gets one row per line. Any refusal or failure rolls all
// of it back.
class InventoryPosting
{
public:
    explicit InventoryPosting(Database &db);

    DocumentOutcome post(const QString &Inventoryid);

    static QString noLotText() { return QStringLiteral("对不起,不能执行库存不足,请核对! "); }
    static QString lentOutText() { return QStringLiteral("对不起,不能执行库存不足，可能存在被借出,请核对! "); }
    static QString lotFailedText() { return QStringLiteral("系统出错。"); }
    static QString takeFailedText() { return QStringLiteral("执行失败! "); }

private:
    Database &m_db;
};
