/*
 * Builds loan stock and takes documents through the real draft and posting classes, so that a test
 * can start in the middle of a loan's life. postLoan saves a draft with saveLoan and then posts
 * it; saveReturn picks from the open lines of a posted loan and saves a return, leaving its
 * posting to the caller. A refused step is only reported by qWarning and the number is returned
 * anyway, so the failure shows in the caller's later checks. The last two helpers read the tables
 * back as text for comparison.
 */
#pragma once

#include "ForcedFailure.h"
#include "LoanDraft.h"
#include "LoanPosting.h"
#include "MasterdataSchema.h"
#include "PostedLoans.h"
#include "ReturnLoanDraft.h"
#include "SchemaCatalogue.h"
#include "ShellSchema.h"
#include "StockMovesSchema.h"
#include "StockSchema.h"
#include "TableSnapshot.h"
#include "TestDatabase.h"

#include <QDate>

// Built once, at the first call, and shared by reference afterwards.
inline const SchemaCatalogue &stockMovesCatalogue()
{
    static const SchemaCatalogue catalogue = testdb::catalogueOf(
        {registerShellTables, registerMasterdataTables, registerStockTables,
         registerStockMoveTables});
    return catalogue;
}

// Lots of 6204 SKF to lend from, loans saved and posted, returns saved.
namespace loanfixture {

inline const QDate kDay(2024, 3, 5);
inline const QString kCustomer = QStringLiteral("华东机电");
inline const QString kModel = QStringLiteral("6204");
inline const QString kBrand = QStringLiteral("SKF");
inline const QString kDepot = QStringLiteral("一号库");

// One lot of the fixture's brand and warehouse, its total at its purchase
// price.
struct TestLot {
    // addLot fills these fields by position up to inprice, so their order must match its
    // initialiser.
    QString stockid;
    int stid = 1;
    int quantity = 0;
    int loanquantity = 0;
    double pricecost = 0;
    double inprice = 0;
    QString stocktime = QStringLiteral("2024-01-01");
    QString model = kModel;
};

// The total is derived from the stock on hand alone: 10 pieces at 2.5 give 25, whatever
// loanquantity says.
inline void insertLot(Database &db, const TestLot &lot)
{
    sql::exec(db,
              QStringLiteral("INSERT INTO storagedetail (stockid, stid, model, company, depot, quantity, loanquantity, "
                             "pricecost, inprice, total, stocktime, retail, job, minprice) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
              {lot.stockid, lot.stid, lot.model, kBrand, kDepot, lot.quantity, lot.loanquantity, lot.pricecost,
               lot.inprice, lot.quantity * lot.inprice, lot.stocktime});
}

// A lot "stockid|stid|quantity|loanquantity|inprice" of the fixture's stock.
inline void addLot(Database &db, const QString &lot)
{
    // "ST_1|1|10|5|2.5" gives stid 1, 10 pieces, 5 lent and 2.5 for both pricecost and inprice.
    // All five parts are needed, and a part that is no number becomes 0.
    const QStringList f = lot.split(QLatin1Char('|'));
    insertLot(db, {f[0], f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toDouble(), f[4].toDouble()});
}

// addLot does not touch this table, so a test that needs the total must add it with the sum of its
// lots.
inline void addStockTotal(Database &db, int quantity)
{
    sql::exec(db, QStringLiteral("INSERT INTO storage (model, company, depot, quantity) VALUES (?, ?, ?, ?)"),
              {kModel, kBrand, kDepot, quantity});
}

// With no loanid the header stands for a new loan; saveLoan uses it so and returns the number from
// the save result.
inline LoanHeader loanHeader(const QString &loanid = {})
{
    return {loanid, kCustomer, QStringLiteral("张三"), QStringLiteral("2024-03-04")};
}

// A line of the lot "stockid/stid".
inline LoanLine loanLine(int quantity, const QString &stockid = QStringLiteral("ST_1"), int stid = 1)
{
    LoanLine l;
    l.model = kModel;
    l.company = kBrand;
    l.price = 3;
    l.quantity = quantity;
    // The return time is free text here, not a date.
    l.returntime = QStringLiteral("四月底");
    l.remark = QStringLiteral("样品");
    l.stockid = stockid;
    l.depot = kDepot;
    l.stid = stid;
    return l;
}

inline QString saveLoan(Database &db, const QList<LoanLine> &lines)
{
    const LoanDraftSaveResult r = LoanDraft(db).save(loanHeader(), lines, kDay);
    if (!r.outcome.ok)
        qWarning("loan not saved: %s %s", qPrintable(r.outcome.text), qPrintable(r.outcome.detail));
    return r.loanid;
}

// Posting is attempted even when the save was refused, so one mistake can give two warnings.
inline QString postLoan(Database &db, const QList<LoanLine> &lines)
{
    const QString loanid = saveLoan(db, lines);
    const DocumentOutcome posted = LoanPosting(db).post(loanid);
    if (!posted.ok)
        qWarning("loan not posted: %s %s", qPrintable(posted.text), qPrintable(posted.detail));
    return loanid;
}

// The open lines of the loan with the quantities to give back (by loan line;
// lines not named are left out).
inline QString saveReturn(Database &db, const QString &loanid, const QMap<int, int> &quantities)
{
    QList<ReturnLoanLine> lines;
    // Taken by value, so that the quantity can be changed before the line goes into the return.
    for (ReturnLoanLine l : PostedLoans(db).openLines(loanid, kDay, QStringLiteral("李四"))) {
        if (!quantities.contains(l.loanmno))
            continue;
        l.quantity = quantities.value(l.loanmno);
        lines << l;
    }
    const ReturnLoanSaveResult r = ReturnLoanDraft(db).save({{}, loanid, kCustomer}, lines, kDay);
    if (!r.outcome.ok)
        qWarning("return not saved: %s %s", qPrintable(r.outcome.text), qPrintable(r.outcome.detail));
    return r.returnloanid;
}

// A row reads like "ST_1|7|3|17.5". The sort fixes the order of the lots, so whole lists can be
// compared.
inline QStringList lots(Database &db)
{
    return testdb::rowTexts(db, QStringLiteral("SELECT stockid, quantity, loanquantity, total FROM storagedetail "
                                               "ORDER BY stockid, stid"));
}

// Two snapshots that are equal show that a step in between left these eight tables as they were.
inline QStringList snapshot(Database &db)
{
    return testdb::snapshot(db, {"loantable", "loanid", "loantable2", "returnloan", "returnloanid", "returnloan2",
                                 "storagedetail", "storage"});
}

} // namespace loanfixture
