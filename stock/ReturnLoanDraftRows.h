#pragma once

#include "DraftStore.h"
#include "ReturnLoanLine.h"

#include <QSqlRecord>

// The header fields of the loan-return window.
struct ReturnLoanHeader {
    QString returnloanid; // 单据编号; empty or "新增单据" for a new return
    QString loanid;       // 借出单号, the posted loan
    QString client;       // 借出客户
};

// Reading rows of returnloan, shared by the draft load, the posting and the
// print.
namespace returnloandraftrows {

const DraftTable &draftTable();

struct Row {
    int mno = 0;
    ReturnLoanHeader header;
    ReturnLoanLine line; // without the lent quantity, which the draft does not keep
};

QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace returnloandraftrows
