#pragma once

#include "GoodsReceiptDraft.h"

#include <QList>
#include <QSqlQuery>
#include <QStringList>

// Reading rows of stocktable, shared by the draft load, the print and the
// posting.
namespace goodsreceiptrows {

// The columns a load or posting reads, by name.
const QStringList &columns();

struct Row {
    int mno = 0;
    GoodsReceiptHeader header; // number, supplier and currency trimmed; cost as text
    double cost = 0;
    GoodsReceiptLine line;     // model, brand and warehouse trimmed
};

// The current row of a query over columns().
Row rowOf(const QSqlQuery &q);

// Sorts rows into line order.
void sortByLine(QList<Row> &rows);

} // namespace goodsreceiptrows
