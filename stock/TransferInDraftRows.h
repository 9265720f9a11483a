#pragma once

#include "DraftStore.h"
#include "ReceivingLedgerRows.h"

// The header of a transfer in: the sending party and its contact, the
// invoice type, the currency and the extra cost of the whole document. Its
// lines are receiving lines: quantity transferred, inquantity taken into
// stock.
using TransferInHeader = ReceivingRowHeader;
using TransferInLine = ReceivingLine;

// Reading rows of movestocktable, shared by the draft load and the posting.
namespace transferinrows {

const DraftTable &draftTable();

using Row = receivingrows::Row;

// Every text trimmed.
QList<Row> rowsOf(const QList<QSqlRecord> &records);

} // namespace transferinrows
