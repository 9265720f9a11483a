#pragma once

#include "DraftStore.h"
#include "SaleLedgerRows.h"

// The header of a transfer out: the receiving party as the customer picker
// gave it, the handler and the maker (remark2).
using TransferOutHeader = SaleRowHeader;
using TransferOutLine = SaleRowLine;

// Reading rows of moveselltable, shared by the draft load and the posting.
namespace transferoutrows {

const DraftTable &draftTable();

using Row = salerows::Row;

// Every text trimmed.
QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace transferoutrows
