#pragma once

#include "DocumentOutcome.h"
#include "DraftStore.h"

#include <QString>

// One stock document as its draft and posting classes know it: the draft
// table with its counter and prefix (each kind's draft rows add the columns
// they read), and what deleting a draft reports.
struct StockDocumentTable {
    DraftTable draft;
    QString removedText;
    QString removeFailedText;
};

namespace stockdoc {

const StockDocumentTable &loanTable();
const StockDocumentTable &returnLoanTable();
const StockDocumentTable &moveSellTable();
const StockDocumentTable &moveStockTable();
const StockDocumentTable &inventoryTable();

// The number a new stock document shows until its save issues one.
inline QString newDocumentText() { return QStringLiteral("新增单据"); }
// No number issued yet: empty or the new document's text.
bool isNew(const QString &number);

// Texts every stock document shows.
inline QString successText() { return QStringLiteral("执行操作成功! "); }
inline QString failureText() { return QStringLiteral("执行操作失败! "); }
inline QString incompleteText() { return QStringLiteral("请填写完整信息，然后在保存! "); }
inline QString quantityText() { return QStringLiteral("对不起数量有误，请核对后在进行！"); }
inline QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }
inline QString saveQuestion() { return QStringLiteral("确认要保存记录吗？"); }
// A quantity refusal: under "提示" with the warning icon.
DocumentOutcome quantityRefusal();

} // namespace stockdoc
