#pragma once

#include "SellDraft.h"

#include <QSqlQuery>
#include <QStringList>

// Reading rows of selltable, shared by the draft load and the posting.
namespace selldraftrows {

// The columns a load or posting reads, by name.
const QStringList &columns();

struct Row {
    int mno = 0;
    SellHeader header; // selltime as yyyy-MM-dd
    QString qrate;
    SellLine line;
};

// The current row of a query over columns().
Row rowOf(const QSqlQuery &q);

// Sorts rows into line order.
void sortByLine(QList<Row> &rows);

} // namespace selldraftrows
