#pragma once

#include "DraftStore.h"
#include "InquiryDraft.h"

#include <QSqlRecord>

// Reading rows of inquiretable, shared by the draft load, the filing and
// the print.
namespace inquiryrows {

// inquiretable, its counter inquireid and the columns a load or filing reads.
const DraftTable &draftTable();

struct Row {
    int id = 0;
    InquiryHeader header; // inquiretime as yyyy-MM-dd
    InquiryLine line;
};

QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace inquiryrows
