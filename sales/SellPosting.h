#pragma once

#include "DocumentOutcome.h"

#include <QString>

class Database;

// 执行: posts a saved sales bill in one transaction. It deletes the draft
// first and posts exactly the lines it deleted, so one draft is posted at
// most once. Inside the same transaction it checks the quantities, the stock
// totals and the stock lots, lowers the stock totals (storage), draws the
// lots of every line oldest first with the gross profit of each lot drawn
// (selldetail), raises the customer's balance and checks it against the
// credit limit; then it files the lines (selltable2), opens one receivable
// per line (sellfinance) and logs the sale (sellclient). Any refusal or
// failure rolls all of it back; the draft is then still there.
class SellPosting
{
public:
    explicit SellPosting(Database &db);

    // The window asks this before the transaction.
    static QString questionText() { return QStringLiteral("确认要销售吗？"); }
    static QString questionTitle() { return QStringLiteral("提示信息"); }

    static QString incompleteText() { return QStringLiteral("请填写完整信息，然后在保存! "); }
    static QString quantityText() { return QStringLiteral("对不起数量有误，请核对后在进行！"); }
    static QString stockText() { return QStringLiteral("对不起,不能执行库存不足,请核对! "); }
    static QString lentOutText() { return QStringLiteral("对不起,不能执行库存不足，可能存在被借出,请核对! "); }
    static QString creditText() { return QStringLiteral("对不起，不能执行客户欠款超过了信用额! "); }
    static QString drawFailedText() { return QStringLiteral("系统出错。"); }

    // Every check of the posting on the saved bill, then everything rolled
    // back: the window calls it before its question, so a bill that would be
    // refused is refused before anyone is asked. ok with no text when the
    // posting would go through as things stand.
    DocumentOutcome check(const QString &sellid);

    // The posting itself, after the question. The number as the window
    // shows it; nothing is shown or asked here.
    DocumentOutcome post(const QString &sellid);

private:
    DocumentOutcome run(const QString &sellid, bool commit);

    Database &m_db;
};
