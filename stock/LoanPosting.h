#pragma once

#include "DocumentOutcome.h"

#include <QString>

class Database;

// 执行: posts a saved loan in one transaction. It deletes the draft first and
// posts exactly the lines it deleted, so one draft is posted at most once.
// Each line's quantity moves, in the lot the line names, from quantity to
// loanquantity, the lot's total following; the lots are met in a fixed
// order, each once with the whole quantity the loan takes from it, so two
// lines can never together lend more than the lot holds. The ledger
// (loantable2) gets one row per line with its own line key. storage is not
// touched: it counts lent goods. Any refusal or failure rolls all of it back.
class LoanPosting
{
public:
    explicit LoanPosting(Database &db);

    // The posting's checks on the saved loan, rolled back: asked before the
    // question. ok with no text when the posting would go through.
    DocumentOutcome check(const QString &loanid);
    DocumentOutcome post(const QString &loanid);

private:
    DocumentOutcome run(const QString &loanid, bool commit);

    Database &m_db;
};
