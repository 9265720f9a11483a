/*
 * Posts a saved sales bill, or tries the posting out, through one routine inside a database
 * transaction. The draft rows are taken out first and everything later works from that copy.
 * Demand is summed per stock, the totals are lowered and the lots opened before a line is drawn.
 * Drawing yields one profit per line, which the ledger and receivable rows then store. check and
 * post differ only at the end, where post commits.
 */
#include "SellPosting.h"

#include "Database.h"
#include "DraftStore.h"
#include "NumberFormat.h"
#include "PartyBalances.h"
#include "RowInsert.h"
#include "SellDraft.h"
#include "SellDraftRows.h"
#include "Sql.h"
#include "StockLots.h"
#include "StockTotals.h"
#include "TransactionRunner.h"

#include <algorithm>

using salerows::Row;

namespace {

// One stock with the bill's whole demand on it, and its open lots oldest
// first.
struct Demand {
    StockKey stock;
    qint64 quantity = 0; // summed in 64 bits: lines of one stock never wrap
    // Shared by all lines of this stock, so a later line goes on from the state the earlier one
    // left.
    LotQueue lots;
};

StockKey stockOf(const SaleRowLine &l)
{
    return {l.model, l.company, l.depot};
}

// In key order, so two postings lock the stock totals in the same order.
QList<Demand> demandsOf(const QList<Row> &rows)
{
    // Lines with the same model, company and depot are merged: quantities 3 and 5 become one
    // demand of 8, so the stock is tested against the sum and not line by line.
    QList<Demand> demands;
    for (const Row &r : rows) {
        const StockKey stock = stockOf(r.line);
        auto it = std::find_if(demands.begin(), demands.end(), [&stock](const Demand &d) { return d.stock == stock; });
        if (it == demands.end())
            demands.append({stock, r.line.quantity, {}});
        else
            it->quantity += r.line.quantity;
    }
    std::sort(demands.begin(), demands.end(), [](const Demand &a, const Demand &b) { return a.stock < b.stock; });
    return demands;
}

// The list must have been built from the same rows: a match is taken for granted and the search
// result is used untested. The reference lets the draw change the queue inside the list.
Demand &demandOf(QList<Demand> &demands, const SaleRowLine &line)
{
    const StockKey stock = stockOf(line);
    return *std::find_if(demands.begin(), demands.end(), [&stock](const Demand &d) { return d.stock == stock; });
}

// Compared in whole cents, so a bill that meets the limit exactly passes
// whatever the binary fractions of the amounts.
bool overCreditLimit(Database &db, const QString &client, double billTotal)
{
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT honortotal FROM clienttable2 WHERE honortotal > 0 AND name = ?"),
                            {client});
    QList<double> limits;
    while (q.next())
        limits << q.value(QStringLiteral("honortotal")).toDouble();
    // A limit applies only when exactly one client row with a positive limit has this name; with
    // none or several the bill passes.
    if (limits.size() != 1)
        return false;
    // The bill's own receivables must not be inserted yet, since billTotal is added separately and
    // would count twice. Without open receivables the SUM is NULL, which reads as 0.
    const double open =
        sql::scalar(db,
                    QStringLiteral("SELECT SUM(total - alreadytotal) FROM sellfinance "
                                   "WHERE client = ? AND alreadytotal <> total"),
                    {client})
            .toDouble();
    // With a limit of 1000, 900.10 open plus a bill of 99.90 passes; a bill of 99.91 is refused.
    return numfmt::roundTo(open + billTotal, 2) > numfmt::roundTo(limits.first(), 2);
}

// Draws the line from its stock's lots oldest first; returns the line's
// gross profit.
double drawLine(Database &db, const Row &r, LotQueue &lots)
{
    const SaleRowHeader &h = r.header;
    const SaleRowLine &l = r.line;
    double profit = 0;
    // Each lot drawn gets its own selldetail row. A line of 5 at 12.00 that takes 3 from a lot
    // costing 10.00 and 2 from one costing 11.00 writes profits of 6.00 and 2.00 and returns 8.00.
    for (const LotDraw &draw : StockLots(db).draw(lots, l.quantity)) {
        const double lotProfit = (l.yesprice - draw.pricecost) * draw.quantity;
        sql::insertRow(db, QStringLiteral("selldetail"),
                       {{QStringLiteral("sellid"), h.sellid},
                        {QStringLiteral("selltime"), h.selltime},
                        {QStringLiteral("client"), h.client},
                        {QStringLiteral("model"), l.model},
                        {QStringLiteral("company"), l.company},
                        {QStringLiteral("quantity"), draw.quantity},
                        {QStringLiteral("yesprice"), l.yesprice},
                        {QStringLiteral("noprice"), l.noprice},
                        {QStringLiteral("total"), l.yesprice * draw.quantity},
                        {QStringLiteral("selltotal"), lotProfit},
                        {QStringLiteral("stockid"), draw.lot.stockid.toString().trimmed()},
                        {QStringLiteral("stid"), draw.lot.stid.toString().trimmed()},
                        {QStringLiteral("seid"), r.mno}});
        profit += lotProfit;
    }
    return numfmt::roundTo(profit, 2);
}

// Starts with nothing paid, so the line's gross amount counts as open when the customer's next
// bill meets the credit limit. The profit is the one drawn from the lots, not the line's own
// selltotal.
void insertReceivable(Database &db, const Row &r, double profit)
{
    const SaleRowHeader &h = r.header;
    const SaleRowLine &l = r.line;
    sql::insertRow(db, QStringLiteral("sellfinance"),
                   {{QStringLiteral("sellno"), h.sellid},
                    {QStringLiteral("selltime"), h.selltime},
                    {QStringLiteral("client"), h.client},
                    {QStringLiteral("taskman"), h.taskman},
                    {QStringLiteral("address"), h.address},
                    {QStringLiteral("telephone"), h.telephone},
                    {QStringLiteral("model"), l.model},
                    {QStringLiteral("company"), l.company},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("price"), l.yesprice},
                    {QStringLiteral("total"), l.sumtotal},
                    {QStringLiteral("noth"), h.noth},
                    {QStringLiteral("tax"), 17},
                    {QStringLiteral("type"), QStringLiteral("含税")},
                    {QStringLiteral("alreadytotal"), 0.0},
                    {QStringLiteral("selltotal"), profit},
                    {QStringLiteral("yesno"), QStringLiteral("否")},
                    {QStringLiteral("seid"), r.mno}});
}

void insertJournalRow(Database &db, const Row &r)
{
    const SaleRowHeader &h = r.header;
    const SaleRowLine &l = r.line;
    sql::insertRow(db, QStringLiteral("sellclient"),
                   {{QStringLiteral("srtime"), h.selltime},
                    {QStringLiteral("client"), h.client},
                    {QStringLiteral("taskman"), h.taskman},
                    {QStringLiteral("model"), l.model},
                    {QStringLiteral("company"), l.company},
                    {QStringLiteral("depot"), l.depot},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("yesprice"), l.yesprice},
                    {QStringLiteral("noprice"), l.noprice},
                    {QStringLiteral("total"), l.sumtotal},
                    {QStringLiteral("srid"), h.sellid}});
}

} // namespace

// Keeps a reference, so the database object must outlive this one.
SellPosting::SellPosting(Database &db)
    : m_db(db)
{
}

// Makes the same writes as post and leaves without the commit, which undoes them.
DocumentOutcome SellPosting::check(const QString &sellid)
{
    return run(sellid, false);
}

DocumentOutcome SellPosting::post(const QString &sellid)
{
    return run(sellid, true);
}

DocumentOutcome SellPosting::run(const QString &sellid, bool commit)
{
    // The draw reports its failures in a plain box of its own.
    QString failureText = SellDraft::failureText();
    bool plainFailure = false;
    try {
        return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> DocumentOutcome {
            // Set again on entry, so that a repeated run of this body would not start with the
            // values of the draw step.
            failureText = SellDraft::failureText();
            plainFailure = false;
            QList<Row> rows = selldraftrows::rowsOf(DraftStore(m_db, selldraftrows::draftTable()).take(sellid));
            // Also the answer for a bill already posted, because posting removes its draft.
            if (rows.isEmpty())
                return DocumentOutcome::refusal(SellDraft::missingText());
            const SaleRowHeader &header = rows.first().header;
            if (header.client.isEmpty() || header.taskman.isEmpty())
                return DocumentOutcome::refusal(incompleteText());
            // Zero and negative quantities stop here, so each demand below is at least 1.
            for (const Row &r : rows) {
                if (r.line.quantity < 1)
                    return {false, quantityText(), QStringLiteral("提示"), true};
            }
            if (const std::optional<QString> why = salerows::amountCause(rows))
                return DocumentOutcome::badInput(SellDraft::failureText(), *why);

            StockTotals totals(m_db);
            StockLots lots(m_db);
            QList<Demand> demands = demandsOf(rows);
            // All totals are lowered before a lot is opened. A refusal halfway leaves without a
            // commit, which also restores the totals lowered so far.
            for (const Demand &d : demands) {
                if (!totals.lower(d.stock, d.quantity))
                    return DocumentOutcome::refusal(stockText());
            }
            for (Demand &d : demands) {
                // The totals sufficed but the open lots may not: if the stock has some lot, the
                // text mentions lending, otherwise it is the plain stock text.
                d.lots = lots.openLots(d.stock, d.quantity);
                if (d.lots.available() < d.quantity)
                    return DocumentOutcome::refusal(lots.hasAnyLot(d.stock) ? lentOutText() : stockText());
            }

            failureText = drawFailedText();
            plainFailure = true;
            // One profit per row in the order of rows; the loops below pair the two lists by
            // index.
            QList<double> profits;
            for (const Row &r : rows)
                profits << drawLine(m_db, r, demandOf(demands, r.line).lots);
            // Must follow the draw loop, or a later database error would be reported as a failed
            // draw.
            failureText = SellDraft::failureText();
            plainFailure = false;

            // The balance after the lots, in the one lock order; raised before
            // the credit check, so a second posting for the customer waits for
            // this one.
            double billTotal = 0;
            for (const Row &r : rows)
                billTotal += r.line.sumtotal;
            PartyBalances(m_db, PartyKind::Customer).raise(header.client, billTotal);
            if (overCreditLimit(m_db, header.client, billTotal))
                return DocumentOutcome::refusal(creditText());

            const QString qrate = rows.first().header.qrate;
            for (int i = 0; i < rows.size(); ++i)
                salerows::insertLedgerRow(m_db, {QStringLiteral("selltable2"), true}, rows.at(i), qrate, profits.at(i));
            for (int i = 0; i < rows.size(); ++i)
                insertReceivable(m_db, rows.at(i), profits.at(i));
            for (const Row &r : rows)
                insertJournalRow(m_db, r);

            // Tested after the last insert, so a check also meets database errors that a posting
            // would run into.
            if (!commit)
                return {true, {}};
            transaction.commit();
            return DocumentOutcome::success(SellDraft::successText());
        });
    } catch (const DbError &e) {
        // Only DbError becomes an outcome here, with the text of the step that failed; other
        // exceptions reach the caller.
        DocumentOutcome failure = DocumentOutcome::failure(failureText, e);
        if (plainFailure)
            failure.title.clear();
        return failure;
    }
}
