#pragma once

#include "PartyTable.h"

#include <QString>

// Which open lines a settlement works on: the receivables of posted sales
// bills (receipts) or the payables of posted goods receipts (payments). The
// two differ only in these names; everything else is one piece of code.
struct SettlementSide {
    PartyKind party;
    QString lineTable;     // sellfinance, stockfinance
    QString docColumn;     // sellno, stockno
    QString lineColumn;    // seid, stid
    QString partyColumn;   // client, supplier
    QString dateColumn;    // selltime, stocktime
    QString openCondition; // the open lines, as their partial index states it
    bool lowersOwed;       // stockfinance keeps the open amount in owetotal too
    bool hasProfit;        // sellfinance carries the line's gross profit

    QString counterTable;  // sellpay, payno
    QString prefix;        // "sf_", "pa_"
    QString journalTable;  // sellpayment, stockpayment
    QString journalNumber; // sellpay, payno
    QString journalMethod; // gettype, paytype
    QString journalDay;    // sellpaytime, paytime

    QString noOpenLinesText; // the picked document has no open line

    static const SettlementSide &receivables();
    static const SettlementSide &payables();
};
