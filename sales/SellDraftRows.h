#pragma once

#include "DraftStore.h"
#include "SaleLedgerRows.h"
#include "SellDraft.h"

#include <QDate>
#include <QSqlRecord>

// Rows of selltable, shared by the draft save and load and the posting.
namespace selldraftrows {

// selltable, its counter sellid and the columns a load or posting reads.
const DraftTable &draftTable();

// Draft rows as the draft store returns them, in their order; the keys
// trimmed, the rest as stored.
QList<salerows::Row> rowsOf(const QList<QSqlRecord> &records);

// The window's header as a row stores it: the date as parsed, the invoice
// type trimmed, the rate as "17%", the remark and the maker in remark1 and
// remark2.
SaleRowHeader rowHeaderOf(const SellHeader &header, const QDate &selltime);
// And back, the rate left as the header has it.
SellHeader headerOf(const SaleRowHeader &row);
SellLine lineOf(const SaleRowLine &row);

} // namespace selldraftrows
