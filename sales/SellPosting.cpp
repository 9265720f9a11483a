#include "SellPosting.h"

#include "Database.h"
#include "DbTransaction.h"
#include "NumberFormat.h"
#include "RowInsert.h"
#include "SellDraft.h"
#include "SellDraftRows.h"
#include "Sql.h"

#include <algorithm>
#include <tuple>

using selldraftrows::Row;

namespace {

struct Lot {
    QVariant stockid; // as stored, to address the lot exactly
    QVariant stid;
    double pricecost = 0;
    int quantity = 0; // left after this posting's draws so far
};

// The stock of one model, brand and warehouse with the bill's whole demand
// on it, and its open lots oldest first.
struct Stock {
    QString model;
    QString company;
    QString depot;
    int demand = 0;
    QList<Lot> lots;
    int nextLot = 0;

    bool holds(const SellLine &l) const { return l.model == model && l.company == company && l.depot == depot; }
    bool operator<(const Stock &o) const
    {
        return std::tie(model, company, depot) < std::tie(o.model, o.company, o.depot);
    }
};

// Deletes the draft and returns the lines deleted, in line order.
QList<Row> takeDraft(Database &db, const QString &sellid)
{
    QList<Row> rows;
    QSqlQuery q = sql::exec(
        db, db.dialect().deleteReturning(QStringLiteral("selltable"), QStringLiteral("sellid = ?"), selldraftrows::columns()),
        QVariantList{sellid});
    while (q.next())
        rows << selldraftrows::rowOf(q);
    q.finish();
    selldraftrows::sortByLine(rows);
    return rows;
}

// In key order, so two postings lock the stock totals in the same order.
QList<Stock> stocksOf(const QList<Row> &rows)
{
    QList<Stock> stocks;
    for (const Row &r : rows) {
        auto it = std::find_if(stocks.begin(), stocks.end(), [&r](const Stock &s) { return s.holds(r.line); });
        if (it == stocks.end())
            stocks.append({r.line.model, r.line.company, r.line.depot, r.line.quantity, {}, 0});
        else
            it->demand += r.line.quantity;
    }
    std::sort(stocks.begin(), stocks.end());
    return stocks;
}

Stock &stockOf(QList<Stock> &stocks, const SellLine &line)
{
    return *std::find_if(stocks.begin(), stocks.end(), [&line](const Stock &s) { return s.holds(line); });
}

// Lowers the stock total by the bill's demand, only where it suffices. The
// row stays locked to this posting until it ends.
bool lowerStockTotal(Database &db, const Stock &s)
{
    const int changed = sql::execCount(db,
                                       QStringLiteral("UPDATE storage SET quantity = quantity - ? "
                                                      "WHERE model = ? AND company = ? AND depot = ? AND quantity >= ?"),
                                       {s.demand, s.model, s.company, s.depot, s.demand});
    if (changed > 1)
        throw DbError(QStringLiteral("stock total of %1 / %2 / %3 changed %4 rows").arg(s.model, s.company, s.depot).arg(changed));
    return changed == 1;
}

// Every open lot holds at least one piece, so the oldest `demand` lots
// always cover a demand that the stock can meet: no more are read.
QList<Lot> openLots(Database &db, const Stock &s)
{
    QSqlQuery q = sql::exec(db,
                            db.dialect().limitRows(QStringLiteral("SELECT stockid, stid, pricecost, quantity FROM storagedetail "
                                                                  "WHERE model = ? AND company = ? AND depot = ? AND quantity > 0 "
                                                                  "ORDER BY stocktime, stockid, stid"),
                                                   std::max(s.demand, 1)),
                            {s.model, s.company, s.depot});
    QList<Lot> lots;
    while (q.next())
        lots.append({q.value(0), q.value(1), q.value(2).toDouble(), q.value(3).toInt()});
    return lots;
}

bool hasAnyLot(Database &db, const Stock &s)
{
    return sql::scalar(db,
                       db.dialect().limitRows(QStringLiteral("SELECT 1 FROM storagedetail "
                                                             "WHERE model = ? AND company = ? AND depot = ?"),
                                              1),
                       {s.model, s.company, s.depot})
        .isValid();
}

// The balance belongs to exactly one customer: a name that matches no row,
// or several, would lose the amount or book it twice. Raised before the
// credit check, so a second posting for the customer waits for this one.
void raiseCustomerBalance(Database &db, const QString &client, double amount)
{
    const int changed = sql::execCount(db, QStringLiteral("UPDATE clienttable2 SET ArrearCash = ArrearCash + ? WHERE name = ?"),
                                       {amount, client});
    if (changed != 1)
        throw DbError(QStringLiteral("customer %1 matched %2 rows").arg(client).arg(changed));
}

// Compared in whole cents, so a bill that meets the limit exactly passes
// whatever the binary fractions of the amounts.
bool overCreditLimit(Database &db, const QString &client, double billTotal)
{
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT honortotal FROM clienttable2 WHERE honortotal > 0 AND name = ?"),
                            {client});
    QList<double> limits;
    while (q.next())
        limits << q.value(0).toDouble();
    if (limits.size() != 1)
        return false;
    const double open =
        sql::scalar(db,
                    QStringLiteral("SELECT SUM(total - alreadytotal) FROM sellfinance "
                                   "WHERE client = ? AND alreadytotal <> total"),
                    {client})
            .toDouble();
    return numfmt::roundTo(open + billTotal, 2) > numfmt::roundTo(limits.first(), 2);
}

// Draws the line from its stock's lots oldest first; returns the line's
// gross profit.
double drawLine(Database &db, const Row &r, Stock &s)
{
    const SellHeader &h = r.header;
    const SellLine &l = r.line;
    int remaining = l.quantity;
    double profit = 0;
    while (remaining > 0) {
        if (s.nextLot >= s.lots.size())
            throw DbError(QStringLiteral("the lots of %1 / %2 / %3 ran out").arg(s.model, s.company, s.depot));
        Lot &lot = s.lots[s.nextLot];
        const int taken = std::min(lot.quantity, remaining);
        const int changed = sql::execCount(db,
                                           QStringLiteral("UPDATE storagedetail SET quantity = quantity - ?, "
                                                          "total = (quantity - ?) * inprice "
                                                          "WHERE stockid = ? AND stid = ? AND model = ? AND company = ? "
                                                          "AND depot = ? AND quantity >= ?"),
                                           {taken, taken, lot.stockid, lot.stid, s.model, s.company, s.depot, taken});
        if (changed != 1)
            throw DbError(QStringLiteral("lot %1 / %2 changed %3 rows").arg(lot.stockid.toString(), lot.stid.toString()).arg(changed));
        const double lotProfit = (l.yesprice - lot.pricecost) * taken;
        sql::insertRow(db, QStringLiteral("selldetail"),
                       {{QStringLiteral("sellid"), h.sellid},
                        {QStringLiteral("selltime"), h.selltime},
                        {QStringLiteral("client"), h.client},
                        {QStringLiteral("model"), l.model},
                        {QStringLiteral("company"), l.company},
                        {QStringLiteral("quantity"), taken},
                        {QStringLiteral("yesprice"), l.yesprice},
                        {QStringLiteral("noprice"), l.noprice},
                        {QStringLiteral("total"), l.yesprice * taken},
                        {QStringLiteral("selltotal"), lotProfit},
                        {QStringLiteral("stockid"), lot.stockid.toString().trimmed()},
                        {QStringLiteral("stid"), lot.stid.toString().trimmed()},
                        {QStringLiteral("seid"), r.mno}});
        profit += lotProfit;
        remaining -= taken;
        lot.quantity -= taken;
        if (lot.quantity == 0)
            ++s.nextLot;
    }
    return numfmt::roundTo(profit, 2);
}

void insertLedgerRow(Database &db, const Row &r, const QString &qrate, double profit)
{
    const SellHeader &h = r.header;
    const SellLine &l = r.line;
    sql::insertRow(db, QStringLiteral("selltable2"),
                   {{QStringLiteral("sellid"), h.sellid},
                    {QStringLiteral("selltime"), h.selltime},
                    {QStringLiteral("client"), h.client},
                    {QStringLiteral("taskman"), h.taskman},
                    {QStringLiteral("address"), h.address},
                    {QStringLiteral("telephone"), h.telephone},
                    {QStringLiteral("noth"), h.noth},
                    {QStringLiteral("banknumber"), h.banknumber},
                    {QStringLiteral("bankname"), h.bankname},
                    {QStringLiteral("addressing"), h.addressing},
                    {QStringLiteral("calling"), h.calling},
                    {QStringLiteral("model"), l.model},
                    {QStringLiteral("unit"), l.units},
                    {QStringLiteral("company"), l.company},
                    {QStringLiteral("class"), l.bearingClass},
                    {QStringLiteral("depot"), l.depot},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("inprice"), l.inprice},
                    {QStringLiteral("noprice"), l.noprice},
                    {QStringLiteral("yesprice"), l.yesprice},
                    {QStringLiteral("total"), l.total},
                    {QStringLiteral("sumtotal"), l.sumtotal},
                    {QStringLiteral("selltotal"), profit},
                    {QStringLiteral("taxtotal"), l.taxtotal},
                    {QStringLiteral("stockid"), l.stockid},
                    {QStringLiteral("alquantity"), 0},
                    {QStringLiteral("remark1"), h.remark},
                    {QStringLiteral("remark2"), h.preparer},
                    {QStringLiteral("qrate"), qrate},
                    {QStringLiteral("seid"), r.mno}});
}

void insertReceivable(Database &db, const Row &r, double profit)
{
    const SellHeader &h = r.header;
    const SellLine &l = r.line;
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
    const SellHeader &h = r.header;
    const SellLine &l = r.line;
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

SellPosting::SellPosting(Database &db)
    : m_db(db)
{
}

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
        DbTransaction transaction(m_db);
        QList<Row> rows = takeDraft(m_db, sellid.trimmed());
        if (rows.isEmpty())
            return DocumentOutcome::refusal(SellDraft::missingText());
        const SellHeader &header = rows.first().header;
        if (header.client.isEmpty() || header.taskman.isEmpty())
            return DocumentOutcome::refusal(incompleteText());
        for (const Row &r : rows) {
            if (r.line.quantity < 1)
                return {false, quantityText(), QStringLiteral("提示"), true};
        }

        QList<Stock> stocks = stocksOf(rows);
        for (const Stock &s : stocks) {
            if (!lowerStockTotal(m_db, s))
                return DocumentOutcome::refusal(stockText());
        }
        for (Stock &s : stocks) {
            s.lots = openLots(m_db, s);
            qint64 available = 0;
            for (const Lot &lot : s.lots)
                available += lot.quantity;
            if (available < s.demand)
                return DocumentOutcome::refusal(hasAnyLot(m_db, s) ? lentOutText() : stockText());
        }

        double billTotal = 0;
        for (const Row &r : rows)
            billTotal += r.line.sumtotal;
        raiseCustomerBalance(m_db, header.client, billTotal);
        if (overCreditLimit(m_db, header.client, billTotal))
            return DocumentOutcome::refusal(creditText());

        failureText = drawFailedText();
        plainFailure = true;
        QList<double> profits;
        for (const Row &r : rows)
            profits << drawLine(m_db, r, stockOf(stocks, r.line));
        failureText = SellDraft::failureText();
        plainFailure = false;

        const QString qrate = rows.first().qrate;
        for (int i = 0; i < rows.size(); ++i)
            insertLedgerRow(m_db, rows.at(i), qrate, profits.at(i));
        for (int i = 0; i < rows.size(); ++i)
            insertReceivable(m_db, rows.at(i), profits.at(i));
        for (const Row &r : rows)
            insertJournalRow(m_db, r);

        if (!commit)
            return {true, {}};
        transaction.commit();
        return DocumentOutcome::success(SellDraft::successText());
    } catch (const DbError &e) {
        DocumentOutcome failure = DocumentOutcome::failure(failureText, e.text());
        if (plainFailure)
            failure.title.clear();
        return failure;
    }
}
