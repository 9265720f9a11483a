#pragma once

#include "ReceivingLine.h"
#include "PostedAmounts.h"
#include "RowInsert.h"
#include "StockLots.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

class Database;

// The rows of the documents that take goods into stock from a party (goods
// received, transfer in): the draft and the ledger repeat the party on every
// line. One reader and one writer serve both documents; each names its own
// tables.

// The header as a row stores it.
struct ReceivingRowHeader {
    QString stockno;
    QString supplier;
    QString type;  // invoice type
    QString coin;  // currency name
    double cost = 0; // the document's extra cost
    QString telephone;
    QString address;
    QString fax;
};

namespace receivingrows {

struct Row {
    int mno = 0;
    ReceivingRowHeader header;
    ReceivingLine line;
};

// Which texts a read trims: the keys alone (number, supplier, currency,
// model, brand, warehouse), or every text.
enum class Trim { Keys, All };

// The columns a load or posting reads.
QStringList columns();

Row rowOf(const QSqlRecord &record, Trim trim);
QList<Row> rowsOf(const QList<QSqlRecord> &records, Trim trim);

// A line's money as a posting checks it: the amount with the local unit
// price. amountCause gives the first line of the rows that may not be
// posted, with its cause.
postedamount::Line amountLine(const ReceivingLine &line);
template <typename Rows>
std::optional<QString> amountCause(const Rows &rows)
{
    return postedamount::firstCause(rows, [](const auto &row) { return amountLine(row.line); });
}

// The columns of one draft row but its number and line number, with the
// document's total and quantity. Supplier, invoice type, currency, model,
// brand and warehouse are stored trimmed, the rest as given.
sql::ColumnValues draftColumns(const ReceivingRowHeader &header, const ReceivingLine &line, double stotal,
                               int squantity);

// The ledger row of one posted line; the draft's line number goes into stid.
void insertLedgerRow(Database &db, const QString &ledger, const Row &row);

// The lot one posted line opens, numbered by the document and its line.
NewStockLot lotOf(const Row &row);

} // namespace receivingrows
