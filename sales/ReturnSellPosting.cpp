/*
 * Posts a stored return: it takes the quantities off the sale lines, returns them to the lots and
 * stock totals, lowers the receivables and the customer's balance, and writes the ledger and
 * journal rows. All of it runs in one transaction, and check and post share the whole path except
 * the commit. Poster does the work on the sale's tables and gathers the lots while the lines are
 * processed, to fill them later in one pass. Sale lines are handled in seid order, while the
 * results stay in draft order for the ledger. A refusal leaves before the commit, and a DbError
 * becomes a failed outcome.
 */
#include "ReturnSellPosting.h"

#include "Database.h"
#include "GridCells.h"
#include "MoneyToCapitals.h"
#include "NumberFormat.h"
#include "PartyBalances.h"
#include "PostedAmounts.h"
#include "ReturnSellDraft.h"
#include "ReturnSellDraftRows.h"
#include "RowInsert.h"
#include "SellLine.h"
#include "Sql.h"
#include "StockLots.h"
#include "StockTotals.h"
#include "TransactionRunner.h"

#include <QMap>

#include <algorithm>
#include <optional>
#include <tuple>

using returnselldraftrows::Row;

namespace {

// Applied to calculated money, so residues of double arithmetic do not add up in the tables.
double cents(double value)
{
    return numfmt::roundTo(value, 2);
}

// A sale line as it stands after this return took its quantity off.
struct SaleLine {
    QString model;
    QString company;
    QString depot;
    QString unit;
    QString client;
    QString stockid;
    // The gross unit price; the amount taken back is worked out from it.
    double yesprice = 0;
    // Read after the quantity was lowered, so 0 means this line took the last of it.
    int quantityLeft = 0;
    double sumtotal = 0;  // before this return
    double selltotal = 0; // before this return
};

// One lot a sale line drew from, with what is left of the draw.
struct Draw {
    // Kept exactly as fetched, because the later UPDATE finds the selldetail row by these values.
    QVariant stockid; // as selldetail holds them
    QVariant stid;
    LotId lot;        // as storagedetail holds them
    QDate stocktime;
    // What was still open when read; the UPDATE also expects to find this value.
    int quantity = 0;
    double total = 0;
    double selltotal = 0;
    double yesprice = 0;
};

// What one line took back.
struct Taken {
    double amount = 0;
    // Taken from the selltotal columns.
    double profit = 0;
};

// Stored at the index of the draft row, so later loops can pair the two whatever order the sale
// lines were worked in.
struct LineResult {
    SaleLine sale;
    Taken taken;
};

// Lots are put back in key order, so two postings never wait on each other
// in a circle.
struct LotKey {
    // Both parts are trimmed text, so one lot gives one key whether its columns hold text or
    // numbers.
    QString stockid;
    QString stid;
    // Compares text, so stid "10" comes before "9". That does no harm, as the order just has to be
    // the same in each posting.
    bool operator<(const LotKey &o) const { return std::tie(stockid, stid) < std::tie(o.stockid, o.stid); }
};

// Each line goes through lowerSaleQuantity, saleLine, giveBackDraws and lowerSaleMoney in that
// order, since each step relies on what the one before changed or read. putBackLots follows once
// all lines are through. The gathered lots are not cleared, so a posting needs a Poster of its
// own.
class Poster
{
public:
    explicit Poster(Database &db)
        : m_db(db)
    {
    }

    // Takes the line's quantity off its sale line; a refusal when the sale
    // line is missing or holds less.
    std::optional<DocumentOutcome> lowerSaleQuantity(const QString &sellid, const ReturnSellLine &l)
    {
        // Test and subtraction are one statement, so no other workstation can change the quantity
        // in between. With 5 left, a line of 3 leaves 2, and a second line of 3 for the same sale
        // line matches no row and is refused.
        const int changed = sql::execCount(m_db,
                                           QStringLiteral("UPDATE selltable2 SET quantity = quantity - ? "
                                                          "WHERE sellid = ? AND seid = ? AND quantity >= ?"),
                                           {l.quantity, sellid, l.seid, l.quantity});
        if (changed == 1)
            return std::nullopt;
        // sellid and seid must name a single row; the exception keeps a double subtraction from
        // being committed.
        if (changed > 1)
            throw DbError(QStringLiteral("sale line %1/%2 matched %3 rows").arg(sellid).arg(l.seid).arg(changed));
        // No row changed for one of two reasons, and the count tells a missing sale line from one
        // that holds too little.
        const int found =
            sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM selltable2 WHERE sellid = ? AND seid = ?"),
                        {sellid, l.seid})
                .toInt();
        if (found == 0)
            return DocumentOutcome::refusal(ReturnSellPosting::saleLineMissingText());
        return DocumentOutcome{false, ReturnSellDraft::quantityText(), QStringLiteral("提示"), true};
    }

    // Called after lowerSaleQuantity and before lowerSaleMoney, so the quantity already lacks this
    // return while the two money columns still include it.
    SaleLine saleLine(const QString &sellid, int seid)
    {
        QSqlQuery q = sql::exec(m_db,
                                QStringLiteral("SELECT model, company, depot, unit, client, stockid, yesprice, "
                                               "quantity, sumtotal, selltotal FROM selltable2 "
                                               "WHERE sellid = ? AND seid = ?"),
                                {sellid, seid});
        // The row was updated a moment ago in the same transaction, so its absence is an error and
        // not something to tell the user as a refusal.
        if (!q.next())
            throw DbError(QStringLiteral("sale line %1/%2 is gone").arg(sellid).arg(seid));
        // Trimmed because model, company and depot later form the key of the stock total, where
        // padding would make a different key.
        const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
        SaleLine s;
        s.model = text("model");
        s.company = text("company");
        s.depot = text("depot");
        s.unit = text("unit");
        s.client = text("client");
        s.stockid = text("stockid");
        s.yesprice = q.value(QStringLiteral("yesprice")).toDouble();
        s.quantityLeft = q.value(QStringLiteral("quantity")).toInt();
        s.sumtotal = q.value(QStringLiteral("sumtotal")).toDouble();
        s.selltotal = q.value(QStringLiteral("selltotal")).toDouble();
        return s;
    }

    // The open draws of the sale line in the order the sale drew them: its
    // lots oldest first, then by the lot's key.
    QList<Draw> draws(const QString &sellid, int seid)
    {
        // Draws that earlier returns have used up stand at 0 and are left out.
        QSqlQuery q = sql::exec(m_db,
                                QStringLiteral("SELECT stockid, stid, quantity, total, selltotal, yesprice "
                                               "FROM selldetail WHERE sellid = ? AND seid = ? AND quantity > 0"),
                                {sellid, seid});
        QList<Draw> draws;
        while (q.next()) {
            Draw d;
            d.stockid = q.value(QStringLiteral("stockid"));
            d.stid = q.value(QStringLiteral("stid"));
            d.quantity = q.value(QStringLiteral("quantity")).toInt();
            d.total = q.value(QStringLiteral("total")).toDouble();
            d.selltotal = q.value(QStringLiteral("selltotal")).toDouble();
            d.yesprice = q.value(QStringLiteral("yesprice")).toDouble();
            draws << d;
        }
        // Releases the result before the lot queries use the same connection; some database
        // drivers do not allow two open at once.
        q.finish();
        for (Draw &d : draws) {
            bool numeric = false;
            // A numeric stid is compared as a number, so " 12 " finds lot 12; anything else is
            // passed on as it was read.
            const int stid = d.stid.toString().trimmed().toInt(&numeric);
            QSqlQuery lot = sql::exec(m_db,
                                      QStringLiteral("SELECT stockid, stid, stocktime FROM storagedetail "
                                                     "WHERE stockid = ? AND stid = ?"),
                                      {d.stockid.toString().trimmed(), numeric ? QVariant(stid) : d.stid});
            if (!lot.next())
                throw DbError(QStringLiteral("lot %1 / %2 is gone").arg(d.stockid.toString(), d.stid.toString()));
            d.lot = {lot.value(QStringLiteral("stockid")), lot.value(QStringLiteral("stid"))};
            d.stocktime = gridcells::parseDate(lot.value(QStringLiteral("stocktime")).toString());
        }
        // The date comes from the lot and not from the draw, so the sorting happens here. stid is
        // compared as a number, 9 before 10, and settles the order of lots with the same date and
        // stockid.
        std::sort(draws.begin(), draws.end(), [](const Draw &a, const Draw &b) {
            return std::make_tuple(a.stocktime, a.lot.stockid.toString(), a.lot.stid.toInt())
                   < std::make_tuple(b.stocktime, b.lot.stockid.toString(), b.lot.stid.toInt());
        });
        return draws;
    }

    // Gives the quantity back along the draws: whole draws first, the last
    // one partly, its amount and profit in proportion. The lots to fill are
    // gathered in putBacks.
    Taken giveBackDraws(const QString &sellid, int seid, int returned)
    {
        Taken taken;
        int remaining = returned;
        for (const Draw &d : draws(sellid, seid)) {
            if (remaining == 0)
                break;
            // Returning 7 from draws of 4 and 6 takes 4 from the first and 3 from the second,
            // which keeps 3.
            const int back = std::min(remaining, d.quantity);
            // A draw given back whole takes its stored sums with it, so the row ends at zero
            // without a rounding remainder.
            double amount = d.total;
            double profit = d.selltotal;
            if (back < d.quantity) {
                amount = cents(d.yesprice * back);
                // A profit of 10.00 on 3 pieces yields 3.33 for one of them; when the other two
                // come back, the whole draw takes the remaining 6.67, so nothing is lost.
                profit = cents(d.selltotal * back / d.quantity);
            }
            // The row has to hold the quantity that was read. If it changed since, no row matches
            // and the exception ends the posting instead of giving back too much.
            const int changed =
                sql::execCount(m_db,
                               QStringLiteral("UPDATE selldetail SET quantity = quantity - ?, total = total - ?, "
                                              "selltotal = selltotal - ? WHERE sellid = ? AND seid = ? "
                                              "AND stockid = ? AND stid = ? AND quantity = ?"),
                               {back, amount, profit, sellid, seid, d.stockid, d.stid, d.quantity});
            if (changed != 1)
                throw DbError(QStringLiteral("draw of %1/%2 from lot %3 changed %4 rows")
                                  .arg(sellid)
                                  .arg(seid)
                                  .arg(d.lot.text())
                                  .arg(changed));
            LotKey key{d.lot.stockid.toString().trimmed(), d.lot.stid.toString().trimmed()};
            // A new entry starts at 0, and lines that drew from the same lot add up in it, so each
            // lot is filled once.
            m_putBacks[key].first = d.lot;
            m_putBacks[key].second += back;
            taken.amount += amount;
            taken.profit += profit;
            remaining -= back;
        }
        // Draws that ran out leave the rest to no lot; the stock total still
        // takes it.
        return taken;
    }

    // Lowers the sale line's money. A line taken back in full ends at
    // exactly zero; otherwise the amounts in cents.
    Taken lowerSaleMoney(const QString &sellid, int seid, int returned, const SaleLine &sale, const Taken &draws)
    {
        // The amount follows the sale price and the full quantity, so it does not shrink when the
        // draws ran out early; the profit can come from the draws alone.
        Taken taken{cents(sale.yesprice * returned), cents(draws.profit)};
        // 3 pieces at 3.33 with a sumtotal of 10.00 would give 9.99 and leave 0.01 behind. Taking
        // the stored sums leaves nothing.
        if (sale.quantityLeft == 0)
            taken = {sale.sumtotal, sale.selltotal};
        const int lines = sql::execCount(m_db,
                                         QStringLiteral("UPDATE selltable2 SET sumtotal = sumtotal - ?, "
                                                        "selltotal = selltotal - ? WHERE sellid = ? AND seid = ?"),
                                         {taken.amount, taken.profit, sellid, seid});
        if (lines != 1)
            throw DbError(QStringLiteral("sale line %1/%2: %3 lines changed").arg(sellid).arg(seid).arg(lines));
        // The sums actually subtracted; the receivable, the customer's balance and the ledger use
        // them too, which keeps all four in step.
        return taken;
    }

    // Lowers the sale line's receivable by what the line took back.
    void lowerReceivable(const QString &sellid, int seid, int returned, const Taken &taken)
    {
        // sellfinance keeps the sale's number in sellno. A line without exactly one receivable
        // stops the posting, as the sale and the debt would otherwise drift apart.
        const int receivables =
            sql::execCount(m_db,
                           QStringLiteral("UPDATE sellfinance SET quantity = quantity - ?, total = total - ?, "
                                          "selltotal = selltotal - ? WHERE sellno = ? AND seid = ?"),
                           {returned, taken.amount, taken.profit, sellid, seid});
        if (receivables != 1)
            throw DbError(
                QStringLiteral("sale line %1/%2: %3 receivables changed").arg(sellid).arg(seid).arg(receivables));
    }

    void putBackLots()
    {
        StockLots lots(m_db);
        // QMap runs through its keys in ascending order, which is what gives the common lot order.
        for (auto it = m_putBacks.cbegin(); it != m_putBacks.cend(); ++it)
            lots.putBack(it->first, it->second);
    }

private:
    Database &m_db;
    // Per lot, its key as storagedetail holds it and the quantity to put back, summed over all
    // lines.
    QMap<LotKey, std::pair<LotId, int>> m_putBacks;
};

double netPrice(double gross, const QString &qrate)
{
    // 17 percent applies unless parseRateText writes another rate.
    double rate = 17;
    sell::parseRateText(qrate, &rate);
    const double divisor = 1 + rate / 100;
    // At 17 percent, 117.00 becomes 100.00. A rate of -100 or lower would divide by zero or turn
    // the sign, so the gross price is returned as it is.
    return divisor > 0 ? cents(gross / divisor) : gross;
}

// The goods, price and client come from the sale line as read in this transaction, and only the
// quantity from the draft line. sumtotal is the amount really taken off, so it can differ by a
// cent or so from quantity x inprice when a line came back in full.
void insertLedgerRow(Database &db, const ReturnSellHeader &h, const ReturnSellLine &l, const LineResult &r,
                     const QString &inWords)
{
    sql::insertRow(db, QStringLiteral("returnsell2"),
                   {{QStringLiteral("returnsellid"), h.returnsellid},
                    {QStringLiteral("sellid"), h.sellid},
                    {QStringLiteral("returnselltime"), h.returnselltime},
                    {QStringLiteral("taskman"), h.taskman},
                    {QStringLiteral("model"), r.sale.model},
                    {QStringLiteral("company"), r.sale.company},
                    {QStringLiteral("unit"), r.sale.unit},
                    {QStringLiteral("depot"), r.sale.depot},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("inprice"), cents(r.sale.yesprice)},
                    {QStringLiteral("sumtotal"), r.taken.amount},
                    {QStringLiteral("client"), r.sale.client},
                    {QStringLiteral("stockid"), r.sale.stockid},
                    {QStringLiteral("address"), h.address},
                    {QStringLiteral("telephone"), h.telephone},
                    {QStringLiteral("noth"), h.noth},
                    {QStringLiteral("banknumber"), h.banknumber},
                    {QStringLiteral("bankname"), h.bankname},
                    {QStringLiteral("remark1"), h.remark},
                    {QStringLiteral("remark2"), inWords},
                    {QStringLiteral("remark3"), h.preparer}});
}

// Quantity and total are negative while the prices stay positive, so the row offsets the sale in a
// sum. Two pieces at 11.70 with 17 percent give -2, 11.70, a net price of 10.00 and a total of
// -23.40.
void insertJournalRow(Database &db, const ReturnSellHeader &h, const ReturnSellLine &l, const LineResult &r)
{
    const double price = cents(r.sale.yesprice);
    sql::insertRow(db, QStringLiteral("sellclient"),
                   {{QStringLiteral("srid"), h.returnsellid},
                    {QStringLiteral("model"), r.sale.model},
                    {QStringLiteral("srtime"), h.returnselltime},
                    {QStringLiteral("taskman"), h.taskman},
                    {QStringLiteral("company"), r.sale.company},
                    {QStringLiteral("depot"), r.sale.depot},
                    {QStringLiteral("quantity"), -l.quantity},
                    {QStringLiteral("yesprice"), price},
                    {QStringLiteral("noprice"), netPrice(price, h.qrate)},
                    {QStringLiteral("total"), -r.taken.amount},
                    {QStringLiteral("client"), r.sale.client}});
}

} // namespace

ReturnSellPosting::ReturnSellPosting(Database &db)
    : m_db(db)
{
}

// Carries out the whole posting without committing it, so it meets the same refusals as post. The
// answer holds for that moment; post tests everything again.
DocumentOutcome ReturnSellPosting::check(const QString &returnsellid)
{
    return run(returnsellid, false);
}

DocumentOutcome ReturnSellPosting::post(const QString &returnsellid)
{
    return run(returnsellid, true);
}

DocumentOutcome ReturnSellPosting::run(const QString &returnsellid, bool commit)
{
    try {
        // All that the posting gathers lives inside this lambda, so each run of it starts from
        // nothing.
        return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> DocumentOutcome {
            const QList<Row> rows = returnselldraftrows::rowsOf(
                DraftStore(m_db, returnselldraftrows::draftTable()).take(returnsellid));
            if (rows.isEmpty())
                return DocumentOutcome::refusal(ReturnSellDraft::missingText());
            const ReturnSellHeader &header = rows.first().header;
            // rowOf has already trimmed both texts, so a field of blanks is caught as well.
            if (header.sellid.isEmpty() || header.taskman.isEmpty())
                return DocumentOutcome::refusal(ReturnSellDraft::incompleteText());
            for (const Row &r : rows) {
                // Stricter than the draft's own test, which lets a quantity of 0 through.
                if (r.line.quantity < 1 || r.line.seid < 1)
                    return {false, ReturnSellDraft::quantityText(), QStringLiteral("提示"), true};
            }

            // Sale lines in key order, so two returns of one sale lock them alike.
            QList<int> order;
            // Sorts indices and not the rows, so rows and results keep the draft's order. Rows
            // with seid 5, 2, 5 give the order 1, 0, 2; the stable sort keeps the two lines of
            // seid 5 as entered.
            for (int i = 0; i < rows.size(); ++i)
                order << i;
            std::stable_sort(order.begin(), order.end(),
                             [&rows](int a, int b) { return rows[a].line.seid < rows[b].line.seid; });
            Poster poster(m_db);
            QList<LineResult> results(rows.size());
            for (int i : order) {
                const ReturnSellLine &l = rows[i].line;
                // Leaves without a commit, so the quantities lowered for earlier lines are not
                // kept.
                if (const std::optional<DocumentOutcome> refusal = poster.lowerSaleQuantity(header.sellid, l))
                    return *refusal;
                LineResult &result = results[i];
                result.sale = poster.saleLine(header.sellid, l.seid);
                const Taken draws = poster.giveBackDraws(header.sellid, l.seid, l.quantity);
                result.taken = poster.lowerSaleMoney(header.sellid, l.seid, l.quantity, result.sale, draws);
            }
            // What the sale line gives back is checked as the sale's own line was.
            for (int i = 0; i < rows.size(); ++i) {
                const LineResult &r = results.at(i);
                // Lines are numbered from 1 in draft order, so the message names the line as the
                // user sees it. The test uses the amounts taken from the sale, not those of the
                // draft.
                const QString why = postedamount::cause({.number = i + 1,
                                                         .model = r.sale.model,
                                                         .quantity = rows.at(i).line.quantity,
                                                         .priced = {{r.sale.yesprice, r.taken.amount}},
                                                         .figures = {r.taken.profit}});
                if (!why.isEmpty())
                    return DocumentOutcome::badInput(ReturnSellDraft::failureText(), why);
            }

            // Stock totals, lots, receivables, then the customer, in the one
            // lock order.
            QMap<StockKey, std::pair<int, QString>> raised;
            double total = 0;
            for (int i = 0; i < rows.size(); ++i) {
                const SaleLine &s = results[i].sale;
                // Lines with the same model, company and depot share an entry, so each stock total
                // is raised once, in key order. The quantity is the full one, even where the draws
                // covered less; the unit is that of the last such line.
                auto &entry = raised[StockKey{s.model, s.company, s.depot}];
                entry.first += rows[i].line.quantity;
                entry.second = s.unit;
                total += results[i].taken.amount;
            }
            // Removes the residue of the addition before the balance and the words use the total.
            total = cents(total);
            StockTotals totals(m_db);
            for (auto it = raised.cbegin(); it != raised.cend(); ++it)
                totals.raise(it.key(), it->first, it->second);
            poster.putBackLots();
            // Back to seid order, so that returns of one sale reach the receivables in the same
            // sequence too.
            for (int i : order)
                poster.lowerReceivable(header.sellid, rows[i].line.seid, rows[i].line.quantity, results[i].taken);
            // One update with the sum of all lines, for the client on the sale line of the first
            // draft row.
            PartyBalances(m_db, PartyKind::Customer).lower(results.first().sale.client, total);

            // Worded anew from what was taken back, as this can differ from the total stored with
            // the draft.
            const QString inWords = MoneyToCapitals(total);
            // Draft order, not seid order, so the ledger rows are written in the sequence of the
            // draft.
            for (int i = 0; i < rows.size(); ++i)
                insertLedgerRow(m_db, header, rows[i].line, results[i], inWords);
            for (int i = 0; i < rows.size(); ++i)
                insertJournalRow(m_db, header, rows[i].line, results[i]);

            // Placed after the last insert, so a check also meets errors that arise while writing
            // the ledger and the journal.
            if (!commit)
                return {true, {}};
            // The last database step; an exception before it means that none of the changes above
            // are kept.
            transaction.commit();
            return DocumentOutcome::success(ReturnSellDraft::successText());
        });
    } catch (const DbError &e) {
        return DocumentOutcome::failure(ReturnSellDraft::failureText(), e);
    }
}
