#pragma once

#include "DocumentOutcome.h"

#include <QString>

class Database;

// 执行 of a saved transfer out, in one transaction: the draft is deleted
// first and exactly the lines deleted are posted, so a draft is posted at
// most once. The stock totals of all lines together are lowered in key
// order, so lines of the same stock are checked against their sum; each
// line then draws its quantity from the open lots oldest first and records
// the profit of the lots it drew; the ledger (moveselltable2) gets one row
// per line with the draft's tax rate. No receivable, no party balance. Any
// refusal or failure rolls all of it back.
class TransferOutPosting
{
public:
    explicit TransferOutPosting(Database &db);

    // The checks on the saved draft, rolled back: asked before the question.
    DocumentOutcome check(const QString &sellid);
    DocumentOutcome post(const QString &sellid);

    static QString stockText() { return QStringLiteral("对不起,不能执行库存不足,请核对! "); }
    static QString lentOutText() { return QStringLiteral("对不起,不能执行库存不足，可能存在被借出,请核对! "); }
    static QString drawFailedText() { return QStringLiteral("系统出错。"); }

private:
    DocumentOutcome run(const QString &sellid, bool commit);

    Database &m_db;
};
