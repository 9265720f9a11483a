#pragma once

#include "PagedQueryModel.h"
#include "ReturnLoanLine.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

class Database;

// A posted loan with lines still out, as the loan picker lists it.
struct OpenLoanSummary {
    QString loanid;
    QString client;
    qlonglong squantity = 0; // lent on its open lines
};

// The posted loans (loantable2) as the loan return reads them: the loans
// with open lines (quantity above alquantity) and those lines.
class PostedLoans
{
public:
    explicit PostedLoans(Database &db);

    // The loans with an open line whose model, brand or number contains the
    // text (every such loan for an empty text), by number: the statement of
    // the picker's list, a row of it, and the statement executed.
    PagedStatement listing(const QString &text) const;
    static OpenLoanSummary summaryOf(const QSqlRecord &row);
    QList<OpenLoanSummary> openLoans(const QString &text);

    // The open lines of a loan in line order, each proposing its whole lent
    // quantity as the return, dated the day and handled by the user.
    QList<ReturnLoanLine> openLines(const QString &loanid, const QDate &day, const QString &taskman);

    // Lent and returned quantity of each line of a loan, by line key.
    struct LineState {
        int quantity = 0;
        int alquantity = 0;
    };
    QMap<int, LineState> lineStates(const QString &loanid);

private:
    Database &m_db;
};
