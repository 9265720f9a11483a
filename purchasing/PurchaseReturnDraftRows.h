#pragma once

#include "DraftStore.h"
#include "PurchaseReturnDraft.h"

#include <QList>
#include <QSqlRecord>

// Reading rows of returntable, shared by the draft load and the posting.
namespace purchasereturnrows {

// returntable, its counter returnid and the columns a load or posting reads.
const DraftTable &draftTable();

struct Row {
    int mno = 0;
    PurchaseReturnHeader header; // returntime as yyyy-MM-dd; texts trimmed
    PurchaseReturnLine line;     // supplier, model, brand and warehouse trimmed
};

// Draft rows as the draft store returns them, in their order.
QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace purchasereturnrows
