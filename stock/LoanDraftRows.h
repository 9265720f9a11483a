#pragma once

#include "DraftStore.h"
#include "LoanLine.h"

#include <QSqlRecord>

// The header fields of the loan window as it shows them.
struct LoanHeader {
    QString loanid;   // 单据编号; empty or "新增单据" for a new loan
    QString client;   // 借出客户
    QString taskman;  // 经手人
    QString loantime; // 借出日期, yyyy-MM-dd
};

// Reading rows of loantable, shared by the draft load, the posting and the
// print.
namespace loandraftrows {

// loantable, its counter loanid and the columns a load or posting reads.
const DraftTable &draftTable();

struct Row {
    int mno = 0;
    LoanHeader header;
    LoanLine line;
};

QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace loandraftrows
