#pragma once

#include "DraftStore.h"
#include "SellDraft.h"

#include <QSqlRecord>
#include <QStringList>

// Reading rows of selltable, shared by the draft load and the posting.
namespace selldraftrows {

// selltable, its counter sellid and the columns a load or posting reads.
const DraftTable &draftTable();

struct Row {
    int mno = 0;
    SellHeader header; // selltime as yyyy-MM-dd
    QString qrate;
    SellLine line;
};

// Draft rows as the draft store returns them, in their order.
QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace selldraftrows
