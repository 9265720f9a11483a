#pragma once

#include "DocumentOutcome.h"

#include <QString>

class Database;

// 执行: posts a saved loan return in one transaction. It deletes the draft
// first and posts exactly the lines it deleted. Each loan line named (by its
// own key) has its alquantity raised by what goes back, never beyond what was
// lent, whatever other returns were posted since; the lot the loan line was
// lent from gets the quantity back from loanquantity into quantity, its total
// following. Loan lines and lots are met in a fixed order, each once. The
// ledger (returnloan2) gets one row per line. Any refusal or failure rolls
// all of it back.
class ReturnLoanPosting
{
public:
    explicit ReturnLoanPosting(Database &db);

    DocumentOutcome check(const QString &returnloanid);
    DocumentOutcome post(const QString &returnloanid);

private:
    DocumentOutcome run(const QString &returnloanid, bool commit);

    Database &m_db;
};
