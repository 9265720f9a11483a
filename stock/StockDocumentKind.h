#pragma once

#include "DocumentOutcome.h"
#include "DraftStore.h"

#include <QString>

// One of the five stock documents, as the stock document editor needs to
// know it: where its drafts and postings go, how its post button asks, what
// it prints with.
struct StockDocumentKind {
    QString objectName;    // "loan"
    QString caption;       // "借出单"
    DraftTable draft;      // draft table, number and line columns, counter, prefix
    QString ledgerTable;   // loantable2
    QString editCaption;   // bsSkinButton2: 编辑, or 编缉
    QString postCaption;   // bsSkinButton6: 执行, or 入库
    QString postQuestion;  // empty: posted without a question
    QString printLayout;   // empty: nothing to print
    QString printCaption;
    QString totalCaption;  // beside the total of the quantity column
    QString removedText;   // 删除 done
    QString removeFailedText;
    bool saveAsks = true;  // 保存 asks "确认要保存记录吗？" first
    QString historyWindow = QStringLiteral("Tindex"); // what 查询 opens; empty: 查询 does nothing
    bool queryButton = true; // false: the window has no 查询

    static QString newDocumentText() { return QStringLiteral("新增单据"); }
    static bool isNew(const QString &number);
};

// The kinds. Each kind's document classes add the columns they read to its
// draft table.
namespace stockdoc {

const StockDocumentKind &loan();
const StockDocumentKind &returnLoan();
const StockDocumentKind &moveSell();
const StockDocumentKind &moveStock();
const StockDocumentKind &inventory();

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
