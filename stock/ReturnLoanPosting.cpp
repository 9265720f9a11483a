/*
 * Posts a loan return by replaying its draft against the loan lines and the stock inside one
 * transaction. The rows taken from the draft are summed per loan line, the sums are added to
 * loantable2 within the lent limit, then regrouped per lot to put the quantities back, and last
 * the rows are written to returnloan2. Both check and post go through run, so they meet the same
 * refusals in the same order. Only the explicit commit keeps the work, so an early return leaves
 * draft and stock as they were.
 */
#include "ReturnLoanPosting.h"

#include "Database.h"
#include "ReturnLoanDraftRows.h"
#include "RowInsert.h"
#include "Sql.h"
#include "StockDocumentTables.h"
#include "StockLots.h"
#include "StockTotals.h"
#include "TransactionRunner.h"

#include <QMap>

#include <tuple>

using returnloandraftrows::Row;

namespace {

// A posted loan line as the return meets it.
struct LoanLineRef {
    StockKey stock;
    QString stockid;
    int stid = 0;
};

// Raises the loan line's alquantity where it stays within what was lent; the
// lot it was lent from, or nothing when the line cannot take the quantity.
std::optional<LoanLineRef> raiseReturned(Database &db, const QString &loanid, int mno, int quantity)
{
    // The limit is tested in the same statement that raises the count, so no other posting can
    // slip in between test and write. With 10 lent and 6 returned, a 4 passes (10 <= 10) and a 5
    // changes no row.
    const int changed = sql::execCount(db,
                                       QStringLiteral("UPDATE loantable2 SET alquantity = alquantity + ? "
                                                      "WHERE loanid = ? AND mno = ? AND alquantity + ? <= quantity"),
                                       {quantity, loanid, mno, quantity});
    if (changed > 1)
        throw DbError(QStringLiteral("loan line %1 / %2 changed %3 rows").arg(loanid).arg(mno).arg(changed));
    if (changed == 0)
        return std::nullopt;
    QSqlQuery q = sql::exec(db,
                            QStringLiteral("SELECT model, company, depot, stockid, stid FROM loantable2 "
                                           "WHERE loanid = ? AND mno = ?"),
                            {loanid, mno});
    if (!q.next())
        throw DbError(QStringLiteral("loan line %1 / %2 is gone").arg(loanid).arg(mno));
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
    return LoanLineRef{{text("model"), text("company"), text("depot")}, text("stockid"),
                       q.value(QStringLiteral("stid")).toInt()};
}

void insertLedgerRow(Database &db, const Row &r, const LoanLineRef &loanLine)
{
    const ReturnLoanHeader &h = r.header;
    const ReturnLoanLine &l = r.line;
    // Model, brand and lot number come from the posted loan line, not from the draft, so the
    // ledger names the same goods the stock update used.
    sql::insertRow(db, QStringLiteral("returnloan2"),
                   {{QStringLiteral("returnloanid"), h.returnloanid},
                    {QStringLiteral("loanid"), h.loanid},
                    {QStringLiteral("client"), h.client},
                    {QStringLiteral("model"), loanLine.stock.model},
                    {QStringLiteral("company"), loanLine.stock.company},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("remark"), l.remark},
                    {QStringLiteral("rltime"), l.rltime},
                    {QStringLiteral("taskman"), l.taskman},
                    {QStringLiteral("stockid"), loanLine.stockid},
                    {QStringLiteral("loanmno"), l.loanmno}});
}

} // namespace

ReturnLoanPosting::ReturnLoanPosting(Database &db)
    : m_db(db)
{
}

DocumentOutcome ReturnLoanPosting::check(const QString &returnloanid)
{
    // A rehearsal: the updates are really run and then dropped for want of a commit, so the draft
    // survives.
    return run(returnloanid, false);
}

DocumentOutcome ReturnLoanPosting::post(const QString &returnloanid)
{
    return run(returnloanid, true);
}

DocumentOutcome ReturnLoanPosting::run(const QString &returnloanid, bool commit)
{
    try {
        return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> DocumentOutcome {
            const QList<Row> rows =
                returnloandraftrows::rowsOf(DraftStore(m_db, returnloandraftrows::draftTable()).take(returnloanid));
            if (rows.isEmpty())
                return DocumentOutcome::refusal(stockdoc::notFoundText());
            const ReturnLoanHeader &header = rows.first().header;
            if (header.loanid.isEmpty() || header.client.isEmpty())
                return DocumentOutcome::refusal(stockdoc::incompleteText());

            // Every loan line once with all that goes back on it, in key order.
            QMap<int, int> returnedPerLine;
            for (const Row &r : rows) {
                // Tested per row, since a sum would hide a negative: 5 and -2 would pass as 3.
                if (r.line.quantity < 1)
                    return stockdoc::quantityRefusal();
                // Two rows of 3 and 2 on the same loan line become one raise by 5.
                returnedPerLine[r.line.loanmno] += r.line.quantity;
            }
            QMap<int, LoanLineRef> loanLines;
            QMap<std::tuple<QString, int, QString, QString, QString>, int> returnedPerLot;
            for (auto it = returnedPerLine.cbegin(); it != returnedPerLine.cend(); ++it) {
                const std::optional<LoanLineRef> line = raiseReturned(m_db, header.loanid, it.key(), it.value());
                if (!line)
                    return stockdoc::quantityRefusal();
                loanLines.insert(it.key(), *line);
                returnedPerLot[{line->stockid, line->stid, line->stock.model, line->stock.company, line->stock.depot}] +=
                    it.value();
            }
            QList<StockKey> stocks;
            for (const LoanLineRef &line : loanLines)
                stocks << line.stock;
            // Called before the first lot is touched. The same stock may stand in the list more
            // than once, when two loan lines share it.
            StockTotals(m_db).hold(stocks);
            StockLots lots(m_db);
            for (auto it = returnedPerLot.cbegin(); it != returnedPerLot.cend(); ++it) {
                const auto &[stockid, stid, model, company, depot] = it.key();
                if (!lots.returnLentWithTotal({stockid, stid}, {model, company, depot}, it.value()))
                    return stockdoc::quantityRefusal();
            }
            // Each loanmno was put into loanLines above, so value does not fall back to an empty
            // LoanLineRef.
            for (const Row &r : rows)
                insertLedgerRow(m_db, r, loanLines.value(r.line.loanmno));
            if (!commit)
                return {true, {}};
            transaction.commit();
            return DocumentOutcome::success(stockdoc::successText());
        });
    } catch (const DbError &e) {
        return DocumentOutcome::failure(stockdoc::failureText(), e);
    }
}
