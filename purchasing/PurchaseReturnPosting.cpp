/*
 * Posts a purchase return: takes its draft and, in one transaction, raises the returned quantity
 * of the receipt lines, writes ledger and journal rows, and lowers stock totals, lots, payables
 * and the supplier's balance. check() and post() share run() and differ only in the commit at its
 * end, so a check meets the same obstacles as a posting. Work on receipt lines, lots and payables
 * goes by receipt line, work on stock totals by model, company and depot, and the two inserted
 * tables get one row per draft line. The order of the steps is also the order of the locks.
 */
#include "PurchaseReturnPosting.h"

#include "Database.h"
#include "DraftStore.h"
#include "NumberFormat.h"
#include "PartyBalances.h"
#include "PostedAmounts.h"
#include "PurchaseReturnDraftRows.h"
#include "RowInsert.h"
#include "Sql.h"
#include "StockLots.h"
#include "StockTotals.h"
#include "TransactionRunner.h"

#include <QDate>

#include <map>
#include <optional>
#include <tuple>

using purchasereturnrows::Row;

namespace {

// Where a failure happened, in the words the user is shown.
const QString kReceiptFailed = QStringLiteral("执行失败! ");
const QString kLotFailed = QStringLiteral("对不起！执行失败! ");

// One receipt line with everything the return sends back of it: the lines
// of a return that name the same receipt line are taken together.
using ReceiptLineKey = std::tuple<int, QString, QString>; // stid, model, company
struct ReceiptLineReturn {
    int quantity = 0;
    double total = 0;
};

// Sorted by line number, so two returns of one receipt lock its lines, and
// the lots they brought in, in the same order.
std::map<ReceiptLineKey, ReceiptLineReturn> byReceiptLine(const QList<Row> &rows)
{
    std::map<ReceiptLineKey, ReceiptLineReturn> lines;
    for (const Row &r : rows) {
        // The first use of a key creates an entry with zeros, to which the line is then added. Two
        // lines of 2 and 3 pieces from the same receipt line become one entry of 5, so the limit
        // is tested against 5.
        ReceiptLineReturn &line = lines[{r.line.stid, r.line.model, r.line.company}];
        line.quantity += r.line.quantity;
        line.total += r.line.total;
    }
    return lines;
}

// In key order, so postings lock the stock totals in the same order.
std::map<StockKey, int> byStock(const QList<Row> &rows)
{
    std::map<StockKey, int> stocks;
    for (const Row &r : rows)
        stocks[{r.line.model, r.line.company, r.line.depot}] += r.line.quantity;
    return stocks;
}

// Raises what the receipt line has had returned, never past what it
// bought. False when that would pass it.
bool raiseReturned(Database &db, const QString &stockno, const ReceiptLineKey &key, int quantity)
{
    // Test and change are one statement, so no other posting can use up the remainder between
    // them. With 10 bought and 4 returned, 6 passes since 10 <= 10, while 7 matches no row. A
    // receipt line that does not exist also gives false.
    const auto &[stid, model, company] = key;
    const int changed = sql::execCount(db,
                                       QStringLiteral("UPDATE stocktable2 SET alquantity = alquantity + ? "
                                                      "WHERE stockno = ? AND stid = ? AND model = ? AND company = ? "
                                                      "AND alquantity + ? <= quantity"),
                                       {quantity, stockno, stid, model, company, quantity});
    // The key is meant to name a single row. If more were changed, the exception ends the
    // transaction before its commit.
    if (changed > 1)
        throw DbError(QStringLiteral("receipt line %1 / %2 changed %3 rows").arg(stockno).arg(stid).arg(changed));
    return changed == 1;
}

// The lot the receipt line brought in, when it still holds the quantity.
std::optional<LotId> lotHolding(Database &db, const QString &stockno, const ReceiptLineKey &key, int quantity)
{
    // Both a missing lot and one holding too little come back as nullopt, and the caller answers
    // both with the same refusal. Nothing is changed here.
    const auto &[stid, model, company] = key;
    QSqlQuery q = sql::exec(db,
                            QStringLiteral("SELECT stockid, stid, quantity FROM storagedetail "
                                           "WHERE stockid = ? AND stid = ? AND model = ? AND company = ?"),
                            {stockno, stid, model, company});
    if (!q.next())
        return std::nullopt;
    // Read before the next call to next(), which moves the query off this row.
    const LotId lot{q.value(QStringLiteral("stockid")), q.value(QStringLiteral("stid"))};
    const int held = q.value(QStringLiteral("quantity")).toInt();
    // A second row would leave it open which lot to lower, so it is treated as an error and not as
    // a refusal.
    if (q.next())
        throw DbError(QStringLiteral("lot %1 is there twice").arg(lot.text()));
    if (held < quantity)
        return std::nullopt;
    return lot;
}

// Quantity, total and the amount still owed drop together, the last two by the same sum. Unlike
// raiseReturned(), no match at all is an error here too: a receipt line that was found must have
// its payable.
void lowerPayable(Database &db, const QString &stockno, const ReceiptLineKey &key, const ReceiptLineReturn &line)
{
    const auto &[stid, model, company] = key;
    const int changed = sql::execCount(db,
                                       QStringLiteral("UPDATE stockfinance SET quantity = quantity - ?, total = total - ?, "
                                                      "owetotal = owetotal - ? "
                                                      "WHERE stockno = ? AND stid = ? AND model = ? AND company = ?"),
                                       {line.quantity, line.total, line.total, stockno, stid, model, company});
    if (changed != 1)
        throw DbError(QStringLiteral("payable of %1 / %2 changed %3 rows").arg(stockno).arg(stid).arg(changed));
}

// Keeps the draft line as it stands, one row each, with positive quantity and total. Lines that
// share a receipt line are not merged here.
void insertLedgerRow(Database &db, const Row &r)
{
    const PurchaseReturnHeader &h = r.header;
    const PurchaseReturnLine &l = r.line;
    sql::insertRow(db, QStringLiteral("returntable2"),
                   {{QStringLiteral("returnid"), h.returnid},
                    {QStringLiteral("returntime"), h.returntime},
                    {QStringLiteral("stockno"), h.stockno},
                    {QStringLiteral("supplier"), l.supplier},
                    {QStringLiteral("model"), l.model},
                    {QStringLiteral("company"), l.company},
                    {QStringLiteral("unit"), l.unit},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("price"), l.price},
                    {QStringLiteral("pack"), l.pack},
                    {QStringLiteral("depot"), l.depot},
                    {QStringLiteral("total"), l.total},
                    {QStringLiteral("taskman"), l.taskman}});
}

// The journal takes a return as negative: 3 pieces at 2.50 are entered as quantity -3 and total
// -7.50, while the price stays positive.
void insertJournalRow(Database &db, const Row &r)
{
    const PurchaseReturnLine &l = r.line;
    sql::insertRow(db, QStringLiteral("stocksupplier"),
                   {{QStringLiteral("srid"), r.header.returnid},
                    {QStringLiteral("srtime"), r.header.returntime},
                    {QStringLiteral("supplier"), l.supplier},
                    {QStringLiteral("model"), l.model},
                    {QStringLiteral("company"), l.company},
                    {QStringLiteral("quantity"), -l.quantity},
                    {QStringLiteral("price"), l.price},
                    {QStringLiteral("depot"), l.depot},
                    {QStringLiteral("total"), -l.total},
                    {QStringLiteral("taskman"), l.taskman}});
}

} // namespace

PurchaseReturnPosting::PurchaseReturnPosting(Database &db)
    : m_db(db)
{
}

// Goes through the updates and inserts as post() does but returns before the commit, so it may
// wait for the same locks.
DocumentOutcome PurchaseReturnPosting::check(const QString &returnid)
{
    return run(returnid, false);
}

DocumentOutcome PurchaseReturnPosting::post(const QString &returnid)
{
    return run(returnid, true);
}

DocumentOutcome PurchaseReturnPosting::run(const QString &returnid, bool commit)
{
    // Declared outside the transaction body so that the catch below can still read it. Each step
    // sets it to the text to show if that step throws; a new step has to set its own or it
    // inherits the one before.
    QString failure = failureText();
    try {
        return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> DocumentOutcome {
            // Set again inside the body, so that a body run anew would not start with the text of
            // the step where the last run stopped.
            failure = failureText();
            const QList<Row> rows =
                purchasereturnrows::rowsOf(DraftStore(m_db, purchasereturnrows::draftTable()).take(returnid));
            if (rows.isEmpty())
                return DocumentOutcome::refusal(PurchaseReturnDraft::notFoundText());
            // Refers into rows, which stays unchanged to the end of the body. The later steps take
            // the receipt number and the supplier from this first row.
            const PurchaseReturnHeader &header = rows.first().header;
            if (header.stockno.isEmpty() || !QDate::fromString(header.returntime, Qt::ISODate).isValid())
                return DocumentOutcome::refusal(QStringLiteral("请填写完整信息，然后在保存! "));
            // Tested again on the stored rows, since a quantity of 0 or less would raise stock and
            // payable in the steps below instead of lowering them.
            for (const Row &r : rows) {
                if (r.line.quantity < 1)
                    return PurchaseReturnDraft::quantityRefusal();
            }
            const auto amountLine = [](const Row &r) {
                return postedamount::Line{.model = r.line.model,
                                          .quantity = r.line.quantity,
                                          .priced = {{r.line.price, r.line.total}}};
            };
            if (const std::optional<QString> why = postedamount::firstCause(rows, amountLine))
                return DocumentOutcome::badInput(failureText(), *why);
            // Built once and used for the receipt lines, the lots and the payables, so the three
            // are lowered or raised by the same figures.
            const std::map<ReceiptLineKey, ReceiptLineReturn> receiptLines = byReceiptLine(rows);

            failure = kReceiptFailed;
            // A refusal at the second receipt line comes after the first was already raised;
            // returning without a commit is what keeps that change from staying.
            for (const auto &[key, line] : receiptLines) {
                if (!raiseReturned(m_db, header.stockno, key, line.quantity))
                    return PurchaseReturnDraft::quantityRefusal();
            }
            for (const Row &r : rows)
                insertLedgerRow(m_db, r);

            // The totals are held before the lots are read: every lot
            // changes under its total's lock, so what is read here stays.
            failure = failureText();
            StockTotals totals(m_db);
            // Not the same grouping as receiptLines: two receipt lines of one model, company and
            // depot have two lots but share one total, which drops by both quantities at once.
            const auto returnedPerStock = byStock(rows);
            QList<StockKey> stocks;
            for (const auto &[stock, quantity] : returnedPerStock)
                stocks << stock;
            totals.hold(stocks);

            failure = kLotFailed;
            // The lots are looked up before any total or lot is lowered, and each is kept with its
            // return so that the take below needs no second lookup.
            QList<std::pair<LotId, ReceiptLineReturn>> lots;
            for (const auto &[key, line] : receiptLines) {
                const std::optional<LotId> lot = lotHolding(m_db, header.stockno, key, line.quantity);
                if (!lot)
                    return DocumentOutcome::refusal(lotText());
                lots.append({*lot, line});
            }
            failure = failureText();
            // A total too small for its lots means the tables disagree, which the user cannot
            // correct in the return, so it is thrown as an error and not refused.
            for (const auto &[stock, quantity] : returnedPerStock) {
                if (!totals.lower(stock, quantity))
                    throw DbError(QStringLiteral("the stock total of %1 holds less than %2").arg(stock.text()).arg(quantity));
            }
            failure = kLotFailed;
            StockLots stockLots(m_db);
            // The lot loses the amount returned, as its payable does.
            for (const auto &[lot, line] : lots)
                stockLots.take(lot, line.quantity, line.total);

            failure = failureText();
            for (const auto &[key, line] : receiptLines)
                lowerPayable(m_db, header.stockno, key, line);

            failure = kReceiptFailed;
            for (const Row &r : rows)
                insertJournalRow(m_db, r);

            failure = failureText();
            // Adding doubles can leave a tiny remainder, as 0.1 + 0.2 gives slightly more than
            // 0.3. Rounding to cents keeps that out of the supplier's balance.
            double returnTotal = 0;
            for (const Row &r : rows)
                returnTotal += r.line.total;
            PartyBalances(m_db, PartyKind::Supplier).lower(header.supplier, numfmt::roundTo(returnTotal, 2));

            // A check ends here, after the last step that could fail, with a plain ok and no
            // success text.
            if (!commit)
                return {true, {}};
            transaction.commit();
            return DocumentOutcome::success(successText());
        });
    } catch (const DbError &e) {
        // Carries the text of the step that was running when the error was thrown.
        return DocumentOutcome::failure(failure, e);
    }
}
