#pragma once

#include "DocumentOutcome.h"
#include "ReturnLoanDraftRows.h"

#include <QDate>
#include <QList>

class Database;

struct ReturnLoanSaveResult {
    DocumentOutcome outcome;
    QString returnloanid;
};

struct ReturnLoanContent {
    DocumentOutcome outcome;
    ReturnLoanHeader header;
    QList<ReturnLoanLine> lines; // with the loan lines' lent and returned quantities as they are now
};

struct ReturnLoanSummary {
    QString returnloanid;
    QString loanid;
    QString client;
    qlonglong squantity = 0;
};

// The loan-return drafts in returnloan under an "rl_" number. Several drafts
// may name the same loan; the posting alone decides what can still go back.
class ReturnLoanDraft
{
public:
    explicit ReturnLoanDraft(Database &db);

    static DocumentOutcome refusal(const ReturnLoanHeader &header, const QList<ReturnLoanLine> &lines);

    ReturnLoanSaveResult save(const ReturnLoanHeader &header, const QList<ReturnLoanLine> &lines,
                              const QDate &today = QDate::currentDate());

    ReturnLoanContent load(const QString &returnloanid);

    // The draft picker's list: the returns with a line whose model, brand or
    // number contains the text, by number.
    QList<ReturnLoanSummary> find(const QString &text);

    DocumentOutcome remove(const QString &returnloanid);

private:
    Database &m_db;
};
