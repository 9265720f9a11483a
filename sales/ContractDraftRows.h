#pragma once

#include "ContractDraft.h"
#include "DraftStore.h"

#include <QSqlRecord>

// Reading rows of the table contract, shared by the draft load and the filing.
namespace contractdraftrows {

// contract, its counter contractid and every column a load or filing reads.
const DraftTable &draftTable();

struct Row {
    int mno = 0;
    ContractHeader header; // dates as yyyy-MM-dd
    ContractLine line;
};

// Draft rows as the draft store returns them, in their order.
QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace contractdraftrows
