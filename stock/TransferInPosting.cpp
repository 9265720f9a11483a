#include "TransferInPosting.h"

#include "Database.h"
#include "DraftStore.h"
#include "RowInsert.h"
#include "Sql.h"
#include "StockDocumentKinds.h"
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

void insertLedgerRow(Database &db, const Row &r)
{
    const TransferInHeader &h = r.header;
    const TransferInLine &l = r.line;
    sql::insertRow(db, QStringLiteral("movestocktable2"),
                   {{QStringLiteral("stockno"), h.stockno},
                    {QStringLiteral("supplier"), h.supplier},
                    {QStringLiteral("type"), h.type},
                    {QStringLiteral("coin"), h.coin},
                    {QStringLiteral("cost"), h.cost},
                    {QStringLiteral("telephone"), h.telephone},
                    {QStringLiteral("address"), h.address},
                    {QStringLiteral("fax"), h.fax},
                    {QStringLiteral("model"), l.model},
                    {QStringLiteral("company"), l.company},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("depot"), l.depot},
                    {QStringLiteral("unit"), l.unit},
                    {QStringLiteral("pack"), l.pack},
                    {QStringLiteral("class"), l.bearingClass},
                    {QStringLiteral("inquantity"), l.inquantity},
                    {QStringLiteral("price"), l.price},
                    {QStringLiteral("rate"), l.rate},
                    {QStringLiteral("inprice"), l.inprice},
                    {QStringLiteral("pricecost"), l.pricecost},
                    {QStringLiteral("retail"), l.retail},
                    {QStringLiteral("job"), l.job},
                    {QStringLiteral("minprice"), l.minprice},
                    {QStringLiteral("taskman"), l.taskman},
                    {QStringLiteral("total"), l.total},
                    {QStringLiteral("costtotal"), l.costtotal},
                    {QStringLiteral("stocktime"), sql::dateText(l.stocktime)},
                    {QStringLiteral("alquantity"), 0},
                    {QStringLiteral("stid"), r.mno}});
}

NewStockLot lotOf(const Row &r)
{
    const TransferInHeader &h = r.header;
    const TransferInLine &l = r.line;
    NewStockLot lot;
    lot.stockid = h.stockno;
    lot.stid = r.mno;
    lot.stock = stockOf(l);
    lot.supplier = h.supplier;
    lot.taskman = l.taskman;
    lot.telephone = h.telephone;
    lot.address = h.address;
    lot.fax = h.fax;
    lot.bearingClass = l.bearingClass;
    lot.unit = l.unit;
    lot.pack = l.pack;
    lot.rate = l.rate;
    lot.price = l.price;
    lot.inprice = l.inprice;
    lot.pricecost = l.pricecost;
    lot.retail = l.retail;
    lot.job = l.job;
    lot.minprice = l.minprice;
    lot.quantity = l.inquantity;
    lot.total = l.total;
    lot.stocktime = l.stocktime;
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
            const QList<Row> rows = transferinrows::rowsOf(DraftStore(m_db, transferinrows::draftTable()).take(stockno));
            if (rows.isEmpty())
                return DocumentOutcome::refusal(stockdoc::notFoundText());
            for (const Row &r : rows) {
                if (r.line.quantity < 1 || r.line.inquantity < 1)
                    return stockdoc::quantityRefusal();
            }
            for (const Row &r : rows)
                insertLedgerRow(m_db, r);
            StockLots lots(m_db);
            for (const Row &r : rows)
                lots.insert(lotOf(r));

            // In key order, so two postings lock the stock totals in the same
            // order; the first line of a stock gives a new total its unit.
            QMap<StockKey, const Row *> firstOf;
            QMap<StockKey, int> quantityOf;
            for (const Row &r : rows) {
                const StockKey stock = stockOf(r.line);
                if (!firstOf.contains(stock))
                    firstOf.insert(stock, &r);
                quantityOf[stock] += r.line.inquantity;
            }
            StockTotals totals(m_db);
            for (auto it = quantityOf.cbegin(); it != quantityOf.cend(); ++it) {
                const TransferInLine &first = firstOf.value(it.key())->line;
                totals.raise(it.key(), it.value(), first.unit, first.pack);
            }
            if (!commit)
                return {true, {}};
            transaction.commit();
            return DocumentOutcome::success(stockdoc::successText());
        });
    } catch (const DbError &e) {
        return DocumentOutcome::failure(stockdoc::failureText(), e);
    }
}
