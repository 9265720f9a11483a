#pragma once

#include "DraftStore.h"
#include "GoodsReceiptDraft.h"
#include "ReceivingLedgerRows.h"

#include <QList>
#include <QSqlRecord>

// Reading rows of stocktable, shared by the draft load, the print and the
// posting.
namespace goodsreceiptrows {

// stocktable, its counter stockid and the columns a load, print or posting
// reads.
const DraftTable &draftTable();

// A receiving row (number, supplier, currency, model, brand and warehouse
// trimmed) with the fields only goods received keeps.
struct Row : receivingrows::Row {
    QString taxRate; // ReceType
    QString rate;    // CoinType
    QString remark;
};

// Draft rows as the draft store returns them, in their order.
QList<Row> rowsOf(const QList<QSqlRecord> &records);

// The window's header of a row, the cost as text.
GoodsReceiptHeader headerOf(const Row &row);

} // namespace goodsreceiptrows
