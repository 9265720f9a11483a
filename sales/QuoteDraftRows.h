#pragma once

#include "DraftStore.h"
#include "QuoteDraft.h"

#include <QSqlRecord>

// Reading rows of quotetable, shared by the draft load and the filing.
namespace quotedraftrows {

// quotetable, its counter quoteid and every column a load or filing reads.
const DraftTable &draftTable();

struct Row {
    int mno = 0;
    QuoteHeader header; // quotetime as yyyy-MM-dd
    QuoteLine line;
};

// Draft rows as the draft store returns them, in their order.
QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace quotedraftrows
