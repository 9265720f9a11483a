#pragma once

#include "DraftStore.h"
#include "PurchaseOrderDraft.h"

#include <QSqlRecord>

// Reading rows of ordertable, shared by the draft load and the filing.
namespace purchaseorderrows {

const DraftTable &draftTable();

struct Row {
    int mno = 0;
    PurchaseOrderHeader header; // ordertime as yyyy-MM-dd
    PurchaseOrderLine line;
};

QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace purchaseorderrows
