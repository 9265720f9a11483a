#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

namespace testdb {

// One kind of numbered record: the counter table that registers every
// number issued, the drafts saved under those numbers (none for receipts and
// payments) and the ledger or journal the posting writes.
struct NumberedRecord {
    QString counterTable;  // sellid
    QString counterColumn; // sellid
    QString draftTable;    // selltable; empty when there are no drafts
    QString draftNumber;   // sellid
    QString ledger;        // selltable2
    QString ledgerNumber;  // sellid
    QString ledgerLine;    // seid; empty when a line carries no key of its own
};

// What must hold between the stock, sales, purchase and finance tables after
// any mix of postings, each as a readable line "what: the offending row".
// Empty when all holds. Parties are taken to start at a balance of zero.
QStringList consistencyViolations(Database &db, const QList<NumberedRecord> &numbered);

} // namespace testdb
