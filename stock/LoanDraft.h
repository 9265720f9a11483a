#pragma once

#include "DocumentOutcome.h"
#include "LoanDraftRows.h"

#include <QDate>
#include <QList>

class Database;

struct LoanDraftSaveResult {
    DocumentOutcome outcome;
    QString loanid;        // the number the loan is saved under
    QList<LoanLine> lines; // as saved, for the grid
};

struct LoanDraftContent {
    DocumentOutcome outcome;
    LoanHeader header;
    QList<LoanLine> lines; // in line order
};

// One saved loan as the draft picker lists it.
struct LoanDraftSummary {
    QString loanid;
    QString client;
    QDate loantime;
    QString taskman;
    qlonglong squantity = 0;
};

// The loan drafts in loantable: one row per line, the header repeated on
// every line, under an "lo_" number issued in the same transaction as the
// lines; saving a numbered loan again replaces its lines.
class LoanDraft
{
public:
    explicit LoanDraft(Database &db);

    // Why a save cannot start, before its question; ok when it can.
    static DocumentOutcome refusal(const LoanHeader &header, const QList<LoanLine> &lines);

    // The save itself, after the question. A numbered loan whose draft is
    // gone meanwhile is refused, never saved under a new number.
    LoanDraftSaveResult save(const LoanHeader &header, const QList<LoanLine> &lines,
                             const QDate &today = QDate::currentDate());

    LoanDraftContent load(const QString &loanid);

    // The draft picker's list: the loans with a line whose model, brand,
    // number or customer contains the text (every loan for an empty text).
    QList<LoanDraftSummary> find(const QString &text);

    DocumentOutcome remove(const QString &loanid);

private:
    Database &m_db;
};
