#pragma once

#include "PostedAmounts.h"
#include "RowInsert.h"

#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

class Database;

// The rows of the documents that sell out of stock to a party (the sales
// bill, the transfer out): the draft and the ledger repeat the party on
// every line. One reader and one writer serve both documents; each names its
// own tables.

// The party the document is made out to, as the customer picker gives it.
struct SaleParty {
    QString sellid;
    QString selltime; // yyyy-MM-dd
    QString client;
    QString taskman;
    QString address;
    QString telephone;
    QString noth;     // tax number
    QString banknumber;
    QString bankname;
    QString addressing; // region
    QString calling;    // industry
    QString types;      // invoice type
};

// The header as a row stores it.
struct SaleRowHeader : SaleParty {
    QString qrate;   // tax rate, "17%"
    QString remark1; // the remark
    QString remark2; // the maker
};

// One line, named as the tables name their columns.
struct SaleRowLine {
    QString model;
    QString company;      // the brand
    int quantity = 0;
    double inprice = 0;   // average cost of the stock when the line was entered
    double noprice = 0;   // net unit price
    double yesprice = 0;  // gross unit price
    QString units;
    QString bearingClass; // column class
    QString depot;
    double total = 0;     // net amount
    double sumtotal = 0;  // gross amount
    double selltotal = 0; // gross profit, written by the posting
    double taxtotal = 0;
    QString stockid;      // stock-in reference
};

namespace salerows {

struct Row {
    int mno = 0;
    SaleRowHeader header;
    SaleRowLine line;
};

// Which texts a read trims: the keys alone (number, date, party, handler,
// tax rate, model, brand, warehouse), or every text.
enum class Trim { Keys, All };

// The columns a load or posting reads.
QStringList columns();

// Draft rows as the draft store returns them, in their order.
QList<Row> rowsOf(const QList<QSqlRecord> &records, Trim trim);

// A line's money as a posting checks it: the gross and the net amount each
// with its unit price. amountCause gives the first line of the rows that may
// not be posted, with its cause.
postedamount::Line amountLine(const SaleRowLine &line);
template <typename Rows>
std::optional<QString> amountCause(const Rows &rows)
{
    return postedamount::firstCause(rows, [](const auto &row) { return amountLine(row.line); });
}

// The columns of one draft row but its number and line number, with the
// document's total in words, its gross total and its quantity. Party,
// handler, model, brand and warehouse are stored trimmed, the rest as given.
sql::ColumnValues draftColumns(const SaleRowHeader &header, const SaleRowLine &line, const QString &dtotal,
                               double stotal, int squantity);

// A ledger of posted lines; the sales bill's keeps the draft's line number
// (seid).
struct Ledger {
    QString table;
    bool keepsLineNumber = false;
};

// The ledger row of one posted line, with the profit of the lots it drew
// and the document's tax rate.
void insertLedgerRow(Database &db, const Ledger &ledger, const Row &row, const QString &qrate, double profit);

} // namespace salerows
