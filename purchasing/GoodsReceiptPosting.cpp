/*
 * Posts one goods-received draft into stock as a single database transaction. The lines taken from
 * the draft store are checked first, and the same list then feeds the ledger, the lots, the stock
 * totals, the payables, the journal and last the supplier's balance. The commit comes after all of
 * these, so a step that throws never reaches it. A DbError from any step is turned into the
 * failure outcome at the end of post.
 */
#include "GoodsReceiptPosting.h"

#include "Database.h"
#include "DraftStore.h"
#include "GoodsReceiptDraft.h"
#include "GoodsReceiptDraftRows.h"
#include "PartyBalances.h"
#include "RowInsert.h"
#include "Sql.h"
#include "StockLots.h"
#include "StockTotals.h"
#include "TransactionRunner.h"

#include <algorithm>

namespace {

using DraftLine = goodsreceiptrows::Row;

// Opens the debt for one line with nothing paid: a line total of 500 gives alreadytotal 0 and
// owetotal 500. The price stored here is inprice, while the journal row takes price. stid keeps
// the draft's line number, so stockno and stid together lead back to one draft line.
void insertPayable(Database &db, const DraftLine &d)
{
    const GoodsReceiptLine &l = d.line;
    sql::insertRow(db, QStringLiteral("stockfinance"),
                   {{QStringLiteral("fax"), d.header.fax},
                    {QStringLiteral("address"), d.header.address},
                    {QStringLiteral("telephone"), d.header.telephone},
                    {QStringLiteral("stockno"), d.header.stockno},
                    {QStringLiteral("supplier"), d.header.supplier},
                    {QStringLiteral("type"), d.header.type},
                    {QStringLiteral("model"), l.model},
                    {QStringLiteral("company"), l.company},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("price"), l.inprice},
                    {QStringLiteral("taskman"), l.taskman},
                    {QStringLiteral("total"), l.total},
                    {QStringLiteral("stocktime"), sql::dateText(l.stocktime)},
                    {QStringLiteral("alreadytotal"), 0.0},
                    {QStringLiteral("owetotal"), l.total},
                    {QStringLiteral("tax"), 17},
                    {QStringLiteral("stid"), d.mno}});
}

// The draft number goes into srid and the line's date into srtime. The quantity here is the line's
// quantity, while the stock total is raised by inquantity.
void insertJournalRow(Database &db, const DraftLine &d)
{
    const GoodsReceiptLine &l = d.line;
    sql::insertRow(db, QStringLiteral("stocksupplier"),
                   {{QStringLiteral("srid"), d.header.stockno},
                    {QStringLiteral("supplier"), d.header.supplier},
                    {QStringLiteral("model"), l.model},
                    {QStringLiteral("company"), l.company},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("depot"), l.depot},
                    {QStringLiteral("price"), l.price},
                    {QStringLiteral("taskman"), l.taskman},
                    {QStringLiteral("total"), l.total},
                    {QStringLiteral("srtime"), sql::dateText(l.stocktime)}});
}

} // namespace

GoodsReceiptPosting::GoodsReceiptPosting(Database &db)
    : m_db(db)
{
}

DocumentOutcome GoodsReceiptPosting::post(const QString &stockno)
{
    try {
        return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> DocumentOutcome {
            const QList<DraftLine> lines =
                goodsreceiptrows::rowsOf(DraftStore(m_db, goodsreceiptrows::draftTable()).take(stockno));
            // An empty list means no draft was there to take. The later steps rely on this check,
            // since the balance step reads the first line.
            if (lines.isEmpty())
                return DocumentOutcome::refusal(GoodsReceiptDraft::missingText());
            // Every line is checked before the first posting row is written. An inquantity of 1
            // passes, while 0 returns the quantity message.
            for (const DraftLine &d : lines) {
                if (d.line.inquantity < 1)
                    return {false, quantityText(), QStringLiteral("提示"), true};
                // A bad date is thrown as a DbError, so it ends in the catch below and is reported
                // like a database failure, with the line number in its text.
                if (!d.line.stocktime.isValid())
                    throw DbError(QStringLiteral("line %1 has no valid date").arg(d.mno));
            }
            if (const std::optional<QString> why = receivingrows::amountCause(lines))
                return DocumentOutcome::badInput(GoodsReceiptDraft::failureText(), *why);

            // Summed while the ledger rows are written and applied to the balance once: lines of
            // 120 and 80 raise it by 200 in one step.
            double documentTotal = 0;
            for (const DraftLine &d : lines) {
                receivingrows::insertLedgerRow(m_db, QStringLiteral("stocktable2"), d);
                documentTotal += d.line.total;
            }
            StockLots lots(m_db);
            for (const DraftLine &d : lines)
                lots.insert(receivingrows::lotOf(d));
            // In key order, so two postings lock the stock totals in the same order.
            QList<const DraftLine *> byStock;
            // Holds pointers into lines, so lines must stay unchanged and alive until the totals
            // are raised. Sorting the pointers leaves the draft order intact for the payables and
            // journal rows.
            for (const DraftLine &d : lines)
                byStock << &d;
            const auto keyOf = [](const DraftLine *d) { return StockKey{d->line.model, d->line.company, d->line.depot}; };
            // Lines with the same model, company and depot keep their draft order and are not
            // merged: two such lines with inquantity 3 and 5 raise the same total twice, by 8
            // together.
            std::stable_sort(byStock.begin(), byStock.end(),
                             [&keyOf](const DraftLine *a, const DraftLine *b) { return keyOf(a) < keyOf(b); });
            StockTotals totals(m_db);
            for (const DraftLine *d : byStock)
                totals.raise(keyOf(d), d->line.inquantity, d->line.unit, d->line.pack);
            for (const DraftLine &d : lines)
                insertPayable(m_db, d);
            for (const DraftLine &d : lines)
                insertJournalRow(m_db, d);
            // The header is repeated on every draft line, so the first line's supplier stands for
            // the whole document.
            PartyBalances(m_db, PartyKind::Supplier).raise(lines.first().header.supplier, documentTotal);
            transaction.commit();
            return DocumentOutcome::success(GoodsReceiptDraft::successText());
        });
    } catch (const DbError &e) {
        return DocumentOutcome::failure(GoodsReceiptDraft::failureText(), e);
    }
}
