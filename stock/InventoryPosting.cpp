#include "InventoryPosting.h"

#include "Database.h"
#include "TransactionRunner.h"
#include "DocumentSteps.h"
#include "InventoryDraftRows.h"
#include "RowInsert.h"
#include "Sql.h"
#include "DocumentTotals.h"
#include "StockDemand.h"
#include "StockDocumentTables.h"
#include "StockLots.h"
#include "StockTotals.h"

#include <algorithm>

using inventoryrows::Row;

namespace {

StockKey stockOf(const InventoryLine &l)
{
    return {l.model, l.company, l.depot};
}

// The losses (positive quantities) or the gains (negative ones) of the
// lines, summed per stock in key order; a stock without any has 0.
QList<StockDemand> summed(const QList<Row> &rows, int sign)
{
    QList<std::pair<StockKey, int>> needs;
    for (const Row &r : rows)
        needs.append({stockOf(r.line), std::max(0, sign * r.line.quantity)});
    return stockDemands(needs);
}

void insertLedgerRow(Database &db, const Row &r)
{
    const InventoryHeader &h = r.header;
    const InventoryLine &l = r.line;
    sql::insertRow(db, QStringLiteral("Inventorytable2"),
                   {{QStringLiteral("Inventoryid"), h.Inventoryid},
                    {QStringLiteral("Inventime"), h.Inventime},
                    {QStringLiteral("model"), l.model},
                    {QStringLiteral("company"), l.company},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("depot"), l.depot},
                    {QStringLiteral("class"), l.bearingClass},
                    {QStringLiteral("pack"), l.pack},
                    {QStringLiteral("unit"), l.unit},
                    {QStringLiteral("remark1"), h.remark1},
                    {QStringLiteral("remark2"), l.remark2},
                    {QStringLiteral("remark3"), h.remark3}});
}

// Where a failure happened decides what the user is told.
enum class Step { TakingDraft, Checking, Lots, Ledger };

DocumentOutcome failureAt(Step step, const DbError &detail)
{
    switch (step) {
    case Step::TakingDraft:
        return DocumentOutcome::failure(InventoryPosting::takeFailedText(), detail);
    case Step::Lots: {
        DocumentOutcome plain = DocumentOutcome::failure(InventoryPosting::lotFailedText(), detail);
        plain.title.clear();
        return plain;
    }
    case Step::Checking:
    case Step::Ledger:
        break;
    }
    return DocumentOutcome::failure(stockdoc::failureText(), detail);
}

} // namespace

InventoryPosting::InventoryPosting(Database &db)
    : m_db(db)
{
}

DocumentOutcome InventoryPosting::post(const QString &Inventoryid)
{
    if (stockdoc::isNew(Inventoryid))
        return DocumentOutcome::refusal(docwindow::noLinesText());
    Step step = Step::TakingDraft;
    try {
        return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> DocumentOutcome {
            step = Step::TakingDraft;
            const QList<Row> rows =
                inventoryrows::rowsOf(DraftStore(m_db, inventoryrows::draftTable()).take(Inventoryid.trimmed()));
            if (rows.isEmpty())
                return DocumentOutcome::refusal(stockdoc::notFoundText());

            step = Step::Checking;
            StockLots lots(m_db);
            QList<StockDemand> losses = summed(rows, 1);
            const QList<StockDemand> gains = summed(rows, -1);
            // A gain that no stock total can hold is refused; a loss that
            // large is more than any lots hold, refused below.
            for (const StockDemand &gain : gains) {
                DocumentTotals stockGain;
                stockGain.addLine(gain.quantity);
                if (const DocumentOutcome refusal = stockGain.check(); !refusal.ok)
                    return refusal;
            }
            // The totals are held before the lots are read: every lot changes
            // under its total's lock, so a loan or sale of another workstation
            // either ends before the check reads the lots or waits until this
            // posting has drawn them.
            StockTotals totals(m_db);
            QList<StockKey> stocks;
            for (const StockDemand &loss : losses)
                stocks << loss.stock;
            totals.hold(stocks);
            for (StockDemand &loss : losses) {
                if (!lots.hasAnyLot(loss.stock))
                    return DocumentOutcome::refusal(noLotText());
                if (loss.quantity > 0 && lots.openLots(loss.stock, loss.quantity).available() < loss.quantity)
                    return DocumentOutcome::refusal(lentOutText());
            }

            // Both lists hold the same stocks in the same order.
            for (qsizetype i = 0; i < losses.size(); ++i) {
                const StockKey &stock = losses.at(i).stock;
                // Both within the lots or the integer range here.
                const int change = int(gains.at(i).quantity - losses.at(i).quantity);
                if (change < 0 && !totals.lower(stock, -change))
                    return DocumentOutcome::refusal(noLotText());
                if (change >= 0 && !totals.raiseExisting(stock, change) && change > 0)
                    throw DbError(QStringLiteral("no stock total of %1").arg(stock.text()));
            }

            step = Step::Lots;
            for (qsizetype i = 0; i < losses.size(); ++i) {
                StockDemand &loss = losses[i];
                if (gains.at(i).quantity > 0 && !lots.raiseOldest(loss.stock, int(gains.at(i).quantity))) {
                    DocumentOutcome plain = DocumentOutcome::refusal(lotFailedText());
                    plain.title.clear();
                    return plain;
                }
                // Read after the gain, so the draw sees what the lots hold now.
                if (loss.quantity > 0) {
                    loss.lots = lots.openLots(loss.stock, loss.quantity);
                    lots.draw(loss.lots, int(loss.quantity));
                }
            }

            step = Step::Ledger;
            for (const Row &r : rows)
                insertLedgerRow(m_db, r);
            transaction.commit();
            return DocumentOutcome::success(stockdoc::successText());
        });
    } catch (const DbError &e) {
        return failureAt(step, e);
    }
}
