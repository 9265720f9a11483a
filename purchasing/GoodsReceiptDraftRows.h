#pragma once

#include "DraftStore.h"
#include "GoodsReceiptDraft.h"

#include <QList>
#include <QSqlRecord>
#include <QStringList>

// Reading rows of stocktable, shared by the draft load, the print and the
// posting.
namespace goodsreceiptrows {

// stocktable, its counter stockid and the columns a load, print or posting
// reads.
const DraftTable &draftTable();

struct Row {
    int mno = 0;
    GoodsReceiptHeader header; // number, supplier and currency trimmed; cost as text
    double cost = 0;
    GoodsReceiptLine line;     // model, brand and warehouse trimmed
};

// Draft rows as the draft store returns them, in their order.
QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace goodsreceiptrows
