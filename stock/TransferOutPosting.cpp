/*
 * Posts a saved transfer out to stock and ledger, or tries the posting out. check() and post()
 * share run(), so both meet the same refusals; they differ in whether the transaction is committed
 * at the end. Inside it the draft is taken, its rows are checked, stock totals are lowered, lots
 * are opened and drawn, and ledger rows are written with the profit of those draws.
 */
#include "TransferOutPosting.h"

#include "Database.h"
#include "DraftStore.h"
#include "NumberFormat.h"
#include "Sql.h"
#include "StockDemand.h"
#include "StockDocumentTables.h"
#include "StockLots.h"
#include "StockTotals.h"
#include "TransactionRunner.h"
#include "TransferOutDraftRows.h"

using transferoutrows::Row;

namespace {

// Lines that agree in model, company and depot share one stock and so one demand.
StockKey stockOf(const TransferOutLine &l)
{
    return {l.model, l.company, l.depot};
}

// The line's profit over the lots it drew, at its gross unit price.
double drawLine(StockLots &lots, LotQueue &queue, const TransferOutLine &l)
{
    // Three pieces at 11.70 gross, drawn as 2 from a lot costing 9.50 and 1 from a lot costing 10,
    // earn 4.40 + 1.70 = 6.10.
    double profit = 0;
    for (const LotDraw &draw : lots.draw(queue, l.quantity))
        profit += (l.yesprice - draw.pricecost) * draw.quantity;
    return numfmt::roundTo(profit, 2);
}

} // namespace

TransferOutPosting::TransferOutPosting(Database &db)
    : m_db(db)
{
}

DocumentOutcome TransferOutPosting::check(const QString &sellid)
{
    return run(sellid, false);
}

DocumentOutcome TransferOutPosting::post(const QString &sellid)
{
    return run(sellid, true);
}

DocumentOutcome TransferOutPosting::run(const QString &sellid, bool commit)
{
    // Lives outside the try block so that the catch can tell an error while drawing lots from
    // other errors.
    bool drawing = false;
    try {
        return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> DocumentOutcome {
            drawing = false;
            const QList<Row> rows = transferoutrows::rowsOf(DraftStore(m_db, transferoutrows::draftTable()).take(sellid));
            if (rows.isEmpty())
                return DocumentOutcome::refusal(stockdoc::notFoundText());
            const TransferOutHeader &header = rows.first().header;
            if (header.client.isEmpty() || header.taskman.isEmpty())
                return DocumentOutcome::refusal(stockdoc::incompleteText());
            for (const Row &r : rows) {
                if (r.line.quantity < 1)
                    return stockdoc::quantityRefusal();
            }
            if (const std::optional<QString> why = salerows::amountCause(rows))
                return DocumentOutcome::badInput(stockdoc::failureText(), *why);

            StockTotals totals(m_db);
            StockLots lots(m_db);
            QList<std::pair<StockKey, int>> needs;
            for (const Row &r : rows)
                needs.append({stockOf(r.line), r.line.quantity});
            // Two lines of 6 and 5 pieces of one stock become one demand of 11, so a stock of 8
            // refuses the document although either line alone would fit.
            QList<StockDemand> demands = stockDemands(needs);
            for (const StockDemand &d : demands) {
                if (!totals.lower(d.stock, d.quantity))
                    return DocumentOutcome::refusal(stockText());
            }
            for (StockDemand &d : demands) {
                d.lots = lots.openLots(d.stock, d.quantity);
                // The total sufficed but the open lots do not: where the stock has a lot at all,
                // the pieces may be out on loan.
                if (d.lots.available() < d.quantity)
                    return DocumentOutcome::refusal(lots.hasAnyLot(d.stock) ? lentOutText() : stockText());
            }

            drawing = true;
            QList<double> profits;
            // Lines of one stock draw from the same queue, so the second goes on where the first
            // stopped.
            for (const Row &r : rows)
                profits << drawLine(lots, demandOf(demands, stockOf(r.line)).lots, r.line);
            drawing = false;

            for (int i = 0; i < rows.size(); ++i)
                salerows::insertLedgerRow(m_db, {QStringLiteral("moveselltable2")}, rows.at(i), rows.at(i).header.qrate,
                                          profits.at(i));
            // Leaving without commit() rolls back what the trial wrote.
            if (!commit)
                return {true, {}};
            transaction.commit();
            return DocumentOutcome::success(stockdoc::successText());
        });
    } catch (const DbError &e) {
        DocumentOutcome failure = DocumentOutcome::failure(drawing ? drawFailedText() : stockdoc::failureText(), e);
        if (drawing)
            failure.title.clear();
        return failure;
    }
}
