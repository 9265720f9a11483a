#pragma once

#include "DocumentOutcome.h"
#include "PurchaseOrderLine.h"
#include "RowInsert.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The header fields of the order window as it shows them.
struct PurchaseOrderHeader {
    QString orderid;   // 单据编号; empty or "新增单据" for a new order
    QString ordertime; // 订货日期 as typed, yyyy-MM-dd
    QString supplier;  // 供应商
    QString type;      // 发票类型
    QString coin;      // 币种
    QString coinType;  // 币种汇率 as shown
    QString orderman;  // 订货人
    QString taskman;   // the supplier's contact person, telephone and fax
    QString telephone;
    QString fax;
    // 运输方式, 收货人及电话, 收货地址, 收货单位.
    QStringList remarks{QString(), QString(), QString(), QString()};

    static QString newOrderText() { return QStringLiteral("新增单据"); }
    bool isNew() const;
};

struct PurchaseOrderSaveResult {
    DocumentOutcome outcome;
    QString orderid;
    QList<PurchaseOrderLine> lines; // as saved
};

struct PurchaseOrderContent {
    DocumentOutcome outcome;
    PurchaseOrderHeader header;
    QList<PurchaseOrderLine> lines; // in line order
};

// One saved order as the draft picker lists it.
struct PurchaseOrderSummary {
    QString orderid;
    qlonglong quantity = 0; // summed over its lines
    double total = 0;
    QString supplier;
    QString taskman;
    QString orderman;
};

// The order drafts in ordertable: one row per line, the header and the
// order's sums repeated on every line, under an "OR_" number of the day it is
// first saved. Saving a numbered order again replaces its lines.
class PurchaseOrderDraft
{
public:
    explicit PurchaseOrderDraft(Database &db);

    static QString prefix() { return QStringLiteral("OR_"); }
    static QString successText() { return QStringLiteral("执行操作成功! "); }
    static QString failureText() { return QStringLiteral("执行操作失败! "); }
    static QString incompleteText() { return QStringLiteral("请填写完整信息，然后在保存! "); }
    static QString missingText() { return QStringLiteral("对不起该单据不存在或已归档，请核对! "); }
    static QString notFoundText() { return QStringLiteral("没有找到相应的记录! "); }
    static QString question() { return QStringLiteral("确认要保存记录吗？"); }
    static QString questionTitle() { return QStringLiteral("提示"); }

    static DocumentOutcome refusal(const PurchaseOrderHeader &header, const QList<PurchaseOrderLine> &lines);

    // The save itself, after the question; prices and amounts are stored
    // with two decimals, as the grid then shows them.
    PurchaseOrderSaveResult save(const PurchaseOrderHeader &header, const QList<PurchaseOrderLine> &lines,
                                 const QDate &today = QDate::currentDate());

    PurchaseOrderContent load(const QString &orderid);

    // The draft picker's list: the orders with a line whose model, brand or
    // number contains the text (all for an empty text), each with the sums
    // over all its lines, by number.
    QList<PurchaseOrderSummary> find(const QString &text);

    static QString removedText() { return QStringLiteral("删除成功! "); }
    static QString removeFailedText() { return QStringLiteral("删除失败! "); }
    DocumentOutcome remove(const QString &orderid);

private:
    Database &m_db;
};
