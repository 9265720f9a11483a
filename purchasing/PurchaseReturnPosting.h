#pragma once

#include "DocumentOutcome.h"

#include <QString>

class Database;

// 执行: posts a saved purchase return in one transaction. It deletes the
// draft first and posts exactly the lines it deleted, so one draft is posted
// at most once. Each line sends goods back out of the very stock lot its
// receipt line brought in: the receipt line's returned quantity rises (never
// past what it bought), the line is filed (returntable2), the lot and the
// stock total fall, the receipt line's payable loses the quantity and the
// amount, the purchase journal gets a negative row, and the supplier's
// balance falls by the return's total. Every check of quantity runs inside
// the transaction; any refusal or failure rolls all of it back, and the
// draft is then still there.
class PurchaseReturnPosting
{
public:
    explicit PurchaseReturnPosting(Database &db);

    // The window asks this before the transaction.
    static QString questionText() { return QStringLiteral("确认要进货退货吗？"); }
    static QString questionTitle() { return QStringLiteral("提示信息"); }

    static QString successText() { return QStringLiteral("退货操作成功! "); }
    static QString failureText() { return QStringLiteral("退货操作失败! "); }
    // Part of the lot was sold or lent out meanwhile.
    static QString lotText()
    {
        return QStringLiteral("对不起！执行失败!该记录有被销售或者有被借出 ，请核对后在退货！");
    }

    // Every check of the posting on the saved return, then everything rolled
    // back: the window calls it before its question. ok with no text when
    // the posting would go through as things stand.
    DocumentOutcome check(const QString &returnid);

    // The posting itself, after the question.
    DocumentOutcome post(const QString &returnid);

private:
    DocumentOutcome run(const QString &returnid, bool commit);

    Database &m_db;
};
