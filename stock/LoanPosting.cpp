/*
 * Turns a stored loan draft into lot movements and ledger rows. The check and the posting both go
 * through run and differ in nothing but the final commit, so a check executes the same statements
 * as a posting. Within run the draft rows are taken, validated, summed per lot, lent from the lots
 * and then written to the ledger. Leaving before the commit leaves the transaction uncommitted,
 * which is what the check relies on.
 */
#include "LoanPosting.h"

#include "Database.h"
#include "LoanDraftRows.h"
#include "PostedAmounts.h"
#include "RowInsert.h"
#include "Sql.h"
#include "StockDocumentTables.h"
#include "StockLots.h"
#include "StockTotals.h"
#include "TransactionRunner.h"

#include <QMap>

#include <tuple>

using loandraftrows::Row;

namespace {

// One lot with the loan's whole demand on it.
struct LotDemand {
    StockKey stock;
    QString stockid;
    int stid = 0;
    int quantity = 0;

};

// In lot order, so two postings lock their lots in the same order.
QList<LotDemand> demandsOf(const QList<Row> &rows)
{
    QMap<std::tuple<QString, int, QString, QString, QString>, LotDemand> byLot;
    for (const Row &r : rows) {
        const LoanLine &l = r.line;
        // The first line of a lot creates its entry with quantity 0 and later lines add to it:
        // lines of 3 and 2 on one lot become a single demand of 5. The key starts with stockid and
        // stid, and that decides the order of the result.
        LotDemand &d = byLot[{l.stockid, l.stid, l.model, l.company, l.depot}];
        d.stock = {l.model, l.company, l.depot};
        d.stockid = l.stockid;
        d.stid = l.stid;
        d.quantity += l.quantity;
    }
    return byLot.values();
}

void insertLedgerRow(Database &db, const Row &r)
{
    const LoanHeader &h = r.header;
    const LoanLine &l = r.line;
    // alquantity starts at 0 because nothing has come back yet. mno is carried over from the draft
    // row, so a ledger line keeps the draft's line key.
    sql::insertRow(db, QStringLiteral("loantable2"),
                   {{QStringLiteral("loanid"), h.loanid},
                    {QStringLiteral("client"), h.client},
                    {QStringLiteral("taskman"), h.taskman},
                    {QStringLiteral("model"), l.model},
                    {QStringLiteral("company"), l.company},
                    {QStringLiteral("price"), l.price},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("returntime"), l.returntime},
                    {QStringLiteral("remark"), l.remark},
                    {QStringLiteral("loantime"), h.loantime},
                    {QStringLiteral("stockid"), l.stockid},
                    {QStringLiteral("alquantity"), 0},
                    {QStringLiteral("depot"), l.depot},
                    {QStringLiteral("stid"), l.stid},
                    {QStringLiteral("mno"), r.mno}});
}

} // namespace

LoanPosting::LoanPosting(Database &db)
    : m_db(db)
{
}

DocumentOutcome LoanPosting::check(const QString &loanid)
{
    return run(loanid, false);
}

DocumentOutcome LoanPosting::post(const QString &loanid)
{
    return run(loanid, true);
}

DocumentOutcome LoanPosting::run(const QString &loanid, bool commit)
{
    try {
        return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> DocumentOutcome {
            const QList<Row> rows = loandraftrows::rowsOf(DraftStore(m_db, loandraftrows::draftTable()).take(loanid));
            if (rows.isEmpty())
                return DocumentOutcome::refusal(stockdoc::notFoundText());
            // Read after the empty test, since first() needs a row. The header is repeated on the
            // draft's lines, so one row speaks for the loan.
            const LoanHeader &header = rows.first().header;
            if (header.client.isEmpty() || header.taskman.isEmpty())
                return DocumentOutcome::refusal(stockdoc::incompleteText());
            for (const Row &r : rows) {
                if (r.line.quantity < 1)
                    return stockdoc::quantityRefusal();
            }
            const auto priceLine = [](const Row &r) {
                return postedamount::Line{.model = r.line.model, .quantity = r.line.quantity, .figures = {r.line.price}};
            };
            if (const std::optional<QString> why = postedamount::firstCause(rows, priceLine))
                return DocumentOutcome::badInput(stockdoc::failureText(), *why);
            const QList<LotDemand> demands = demandsOf(rows);
            QList<StockKey> stocks;
            for (const LotDemand &d : demands)
                stocks << d.stock;
            // Totals are held before a lot is changed. The list may name a stock twice, as two
            // lots of one model, company and depot both add it.
            StockTotals(m_db).hold(stocks);
            StockLots lots(m_db);
            for (const LotDemand &d : demands) {
                if (!lots.lendWithTotal({d.stockid, d.stid}, d.stock, d.quantity))
                    return stockdoc::quantityRefusal();
            }
            // Goes over the rows, not the summed demands, so two lines on one lot remain two
            // ledger rows.
            for (const Row &r : rows)
                insertLedgerRow(m_db, r);
            if (!commit)
                return {true, {}};
            transaction.commit();
            return DocumentOutcome::success(stockdoc::successText());
        });
    } catch (const DbError &e) {
        return DocumentOutcome::failure(stockdoc::failureText(), e);
    }
}
