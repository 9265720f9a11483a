/*
 * Turns a saved draft into ledger rows, stock lots and raised stock totals inside one transaction.
 * Check and post share a single run and differ only in whether it commits, so the check meets the
 * same refusals as the real posting. The draft is taken first, its rows are validated, and the
 * writes follow in a fixed order.
 */
#include "TransferInPosting.h"

#include "Database.h"
#include "DraftStore.h"
#include "Sql.h"
#include "StockDocumentTables.h"
#include "StockLots.h"
#include "StockTotals.h"
#include "TransactionRunner.h"
#include "TransferInDraftRows.h"

#include <QMap>

using transferinrows::Row;

namespace {

StockKey stockOf(const TransferInLine &l)
{
    return {l.model, l.company, l.depot};
}

// A transfer in records no currency on its lots.
NewStockLot transferLotOf(const Row &r)
{
    // The shared receiving code builds the lot, and only the currency is blanked afterwards.
    NewStockLot lot = receivingrows::lotOf(r);
    lot.coinType.clear();
    return lot;
}

} // namespace

TransferInPosting::TransferInPosting(Database &db)
    : m_db(db)
{
}

DocumentOutcome TransferInPosting::check(const QString &stockno)
{
    return run(stockno, false);
}

DocumentOutcome TransferInPosting::post(const QString &stockno)
{
    return run(stockno, true);
}

DocumentOutcome TransferInPosting::run(const QString &stockno, bool commit)
{
    try {
        return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> DocumentOutcome {
            // Take removes the draft and returns its rows in one step. A second posting of the
            // same number finds no rows and is refused below.
            const QList<Row> rows = transferinrows::rowsOf(DraftStore(m_db, transferinrows::draftTable()).take(stockno));
            if (rows.isEmpty())
                return DocumentOutcome::refusal(stockdoc::notFoundText());
            // Tests the stored rows again and does not rely on the save having done so. Both the
            // quantity transferred and the quantity taken into stock must be at least 1.
            for (const Row &r : rows) {
                if (r.line.quantity < 1 || r.line.inquantity < 1)
                    return stockdoc::quantityRefusal();
            }
            // Runs before the first insert, so a bad amount is reported as bad input with its
            // cause.
            if (const std::optional<QString> why = receivingrows::amountCause(rows))
                return DocumentOutcome::badInput(stockdoc::failureText(), *why);
            for (const Row &r : rows)
                receivingrows::insertLedgerRow(m_db, QStringLiteral("movestocktable2"), r);
            StockLots lots(m_db);
            for (const Row &r : rows)
                lots.insert(transferLotOf(r));

            // In key order, so two postings lock the stock totals in the same
            // order; the first line of a stock gives a new total its unit.
            QMap<StockKey, const Row *> firstOf;
            // Lines of the same model, brand and warehouse are merged, so each total is raised
            // once. Two lines taking in 3 and 5 give one raise of 8. The pointers in firstOf refer
            // to elements of rows, which must stay unchanged until the loop below ends.
            QMap<StockKey, int> quantityOf;
            for (const Row &r : rows) {
                const StockKey stock = stockOf(r.line);
                if (!firstOf.contains(stock))
                    firstOf.insert(stock, &r);
                // Counts inquantity, the part taken into stock, and not the quantity transferred.
                quantityOf[stock] += r.line.inquantity;
            }
            StockTotals totals(m_db);
            for (auto it = quantityOf.cbegin(); it != quantityOf.cend(); ++it) {
                const TransferInLine &first = firstOf.value(it.key())->line;
                totals.raise(it.key(), it.value(), first.unit, first.pack);
            }
            // Leaving without a commit undoes everything above, including the removal of the
            // draft.
            if (!commit)
                return {true, {}};
            transaction.commit();
            return DocumentOutcome::success(stockdoc::successText());
        });
    } catch (const DbError &e) {
        return DocumentOutcome::failure(stockdoc::failureText(), e);
    }
}
