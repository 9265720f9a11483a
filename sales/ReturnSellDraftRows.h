#pragma once

#include "DraftStore.h"
#include "ReturnSellLine.h"

#include <QSqlRecord>

// The header fields of the sales-return window as it shows them.
struct ReturnSellHeader {
    QString returnsellid;   // 单据编号; empty or "新增单据" for a new return
    QString sellid;         // 原销售单
    QString returnselltime; // 退货日期, yyyy-MM-dd
    QString taskman;        // 业务员
    QString preparer;       // 制单人
    QString client;         // 销售客户
    QString address;        // the customer data of the sale
    QString telephone;
    QString noth;           // tax number
    QString banknumber;
    QString bankname;
    QString remark;
    QString qrate;          // the sale's tax-rate text, "17%"

    static QString newReturnText() { return QStringLiteral("新增单据"); }
    bool isNew() const;
};

// Reading rows of returnsell, shared by the draft load and the posting.
namespace returnselldraftrows {

// returnsell, its counter returnsellid and the columns a load or posting reads.
const DraftTable &draftTable();

struct Row {
    int mno = 0;
    ReturnSellHeader header; // returnselltime as yyyy-MM-dd
    ReturnSellLine line;
};

// Draft rows as the draft store returns them, in their order.
QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace returnselldraftrows
