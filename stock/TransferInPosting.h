#pragma once

#include "DocumentOutcome.h"

#include <QString>

class Database;

// 入库 of a saved transfer in, in one transaction: the draft is deleted
// first and exactly the lines deleted are posted, so a draft is posted at
// most once. Each line files a ledger row (movestocktable2) and brings in
// one stock lot under the document's number with its line number as stid;
// the stock totals are raised in key order, created when missing. Any
// refusal or failure rolls all of it back.
class TransferInPosting
{
public:
    explicit TransferInPosting(Database &db);

    // The posting run and rolled back: what 入库 would refuse, before the
    // question is asked.
    DocumentOutcome check(const QString &stockno);
    DocumentOutcome post(const QString &stockno);

private:
    DocumentOutcome run(const QString &stockno, bool commit);

    Database &m_db;
};
