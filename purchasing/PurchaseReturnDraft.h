#pragma once

#include "DocumentOutcome.h"
#include "PurchaseReturnLine.h"
#include "RowInsert.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

// The header fields of the purchase-return window as it shows them.
struct PurchaseReturnHeader {
    QString returnid;   // 退货单号; empty or "新增单据" for a new return
    QString returntime; // 退货日期 as typed, yyyy-MM-dd
    QString stockno;    // 原进货单: the posted goods receipt returned
    QString supplier;   // 供应商名称
    QString remark;

    static QString newDocumentText() { return QStringLiteral("新增单据"); }
    bool isNew() const;
};

struct PurchaseReturnSaveResult {
    DocumentOutcome outcome;
    QString returnid;                // the number the return is saved under
    bool newNumber = false;          // issued by this save
    QList<PurchaseReturnLine> lines; // the lines as saved, for the grid
};

struct PurchaseReturnContent {
    DocumentOutcome outcome;
    PurchaseReturnHeader header;
    QList<PurchaseReturnLine> lines; // in line order
};

// One saved return as the draft picker lists it: a return whose lines carry
// two preparers is listed twice.
struct PurchaseReturnSummary {
    QString returnid;
    QDate returntime;
    QString stockno;
    QString supplier;
    QString taskman;
};

// The purchase-return drafts in returntable: one row per line, the header
// repeated on every line, under an "RE_" number. A new return gets its
// number in the same transaction as its lines; saving a numbered return
// again replaces its lines.
class PurchaseReturnDraft
{
public:
    explicit PurchaseReturnDraft(Database &db);

    static QString prefix() { return QStringLiteral("RE_"); }
    static QString successText() { return QStringLiteral("执行保存操作成功! "); }
    static QString failureText() { return QStringLiteral("执行保存操作失败! "); }
    static QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }
    static QString question() { return QStringLiteral("确认要保存记录吗？"); }
    static QString questionTitle() { return QStringLiteral("提示"); }
    // A quantity of 0, or more than the receipt line has left to return.
    static QString quantityText() { return QStringLiteral("对不起数量有误，请核对后在进行！"); }
    static DocumentOutcome quantityRefusal() { return {false, quantityText(), QStringLiteral("提示"), true}; }

    // Why a save cannot start, before its question; ok when it can.
    static DocumentOutcome refusal(const PurchaseReturnHeader &header, const QList<PurchaseReturnLine> &lines);

    // The save itself, after the question; the lines in line order. A
    // numbered return whose draft is gone meanwhile (posted or deleted at
    // another workstation) is refused, never saved under a new number.
    PurchaseReturnSaveResult save(const PurchaseReturnHeader &header, const QList<PurchaseReturnLine> &lines,
                                  const QDate &today = QDate::currentDate());

    // A saved return, header and lines, for the window.
    PurchaseReturnContent load(const QString &returnid);

    // The draft picker's list: the returns with a line whose model, brand or
    // number contains the text (every return for an empty text), by number.
    QList<PurchaseReturnSummary> find(const QString &text);

    // 删除: the return's draft rows; its number stays issued.
    static QString removedText() { return QStringLiteral("删除成功! "); }
    static QString removeFailedText() { return QStringLiteral("删除失败! "); }
    DocumentOutcome remove(const QString &returnid);

private:
    Database &m_db;
};

// The remark dialog of the purchase return.
namespace returnremark {
inline QString caption() { return QStringLiteral("进货退货备注信息"); }
inline QString prompt() { return QStringLiteral("请填写进货退货单备注："); }
} // namespace returnremark
