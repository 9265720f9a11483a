#pragma once

#include "DocumentOutcome.h"

#include <QString>

class Database;

// 执行: posts a saved sales return in one transaction. It deletes the draft
// first and posts exactly the lines it deleted, so one draft is posted at
// most once. Each line is addressed by its sale line (sale number and line
// number) and takes back at most what is left on it, checked on the locked
// sale line, so two returns of one line never take back more than was sold.
// The goods go back into the lots that the sale line drew, in the order the
// sale drew them (oldest lot first): whole draws first, the last one partly.
// The sale line and its receivable fall by the gross amount and the profit of
// the goods taken back; a line taken back in full ends at exactly zero. The
// stock totals rise, the sales journal gets negative rows, the customer's
// balance falls and the lines are filed into returnsell2. Any refusal or
// failure rolls all of it back; the draft is then still there.
class ReturnSellPosting
{
public:
    explicit ReturnSellPosting(Database &db);

    // The window asks this before the transaction.
    static QString questionText() { return QStringLiteral("确认要销售退货吗？"); }
    static QString questionTitle() { return QStringLiteral("提示信息"); }

    static QString saleLineMissingText() { return QStringLiteral("对不起原销售单中没有该明细，请核对! "); }

    // Every check of the posting on the saved return, then everything
    // rolled back: the window calls it before its question. ok with no text
    // when the posting would go through as things stand.
    DocumentOutcome check(const QString &returnsellid);

    // The posting itself, after the question; nothing is shown or asked here.
    DocumentOutcome post(const QString &returnsellid);

private:
    DocumentOutcome run(const QString &returnsellid, bool commit);

    Database &m_db;
};
