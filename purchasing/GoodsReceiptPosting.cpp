#include "GoodsReceiptPosting.h"

#include "Database.h"
#include "DbTransaction.h"
#include "GoodsReceiptDraft.h"
#include "GoodsReceiptDraftRows.h"
#include "RowInsert.h"
#include "Sql.h"

namespace {

using DraftLine = goodsreceiptrows::Row;

// Deletes the draft and returns the lines deleted, in line order.
QList<DraftLine> takeDraft(Database &db, const QString &stockno)
{
    QList<DraftLine> lines;
    QSqlQuery q = sql::exec(db,
                            db.dialect().deleteReturning(QStringLiteral("stocktable"), QStringLiteral("stockno = ?"),
                                                         goodsreceiptrows::columns()),
                            QVariantList{stockno});
    while (q.next())
        lines << goodsreceiptrows::rowOf(q);
    q.finish();
    goodsreceiptrows::sortByLine(lines);
    return lines;
}

void insertLedgerRow(Database &db, const DraftLine &d)
{
    const GoodsReceiptLine &l = d.line;
    sql::insertRow(db, QStringLiteral("stocktable2"),
                   {{QStringLiteral("stockno"), d.header.stockno},
                    {QStringLiteral("supplier"), d.header.supplier},
                    {QStringLiteral("type"), d.header.type.trimmed()},
                    {QStringLiteral("coin"), d.header.coin},
                    {QStringLiteral("cost"), d.cost},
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
                    {QStringLiteral("telephone"), d.header.telephone},
                    {QStringLiteral("address"), d.header.address},
                    {QStringLiteral("fax"), d.header.fax},
                    {QStringLiteral("alquantity"), 0},
                    {QStringLiteral("stid"), d.mno}});
}

void insertLot(Database &db, const DraftLine &d)
{
    const GoodsReceiptLine &l = d.line;
    sql::insertRow(db, QStringLiteral("storagedetail"),
                   {{QStringLiteral("stockid"), d.header.stockno},
                    {QStringLiteral("supplier"), d.header.supplier},
                    {QStringLiteral("model"), l.model},
                    {QStringLiteral("class"), l.bearingClass},
                    {QStringLiteral("rate"), l.rate},
                    {QStringLiteral("pricecost"), l.pricecost},
                    {QStringLiteral("price"), l.price},
                    {QStringLiteral("inprice"), l.inprice},
                    {QStringLiteral("minprice"), l.minprice},
                    {QStringLiteral("job"), l.job},
                    {QStringLiteral("retail"), l.retail},
                    {QStringLiteral("unit"), l.unit},
                    {QStringLiteral("company"), l.company},
                    {QStringLiteral("depot"), l.depot},
                    {QStringLiteral("quantity"), l.inquantity},
                    {QStringLiteral("total"), l.total},
                    {QStringLiteral("stocktime"), sql::dateText(l.stocktime)},
                    {QStringLiteral("taskman"), l.taskman},
                    {QStringLiteral("telephone"), d.header.telephone.trimmed()},
                    {QStringLiteral("address"), d.header.address.trimmed()},
                    {QStringLiteral("fax"), d.header.fax.trimmed()},
                    {QStringLiteral("loanquantity"), 0},
                    {QStringLiteral("pack"), l.pack},
                    {QStringLiteral("stid"), d.mno},
                    {QStringLiteral("CoinType"), d.header.coin}});
}

// Raises the stock total of the line's model, brand and warehouse, or
// creates it. Another workstation may create the same total meanwhile: the
// insert then does nothing and the raise is tried again.
void raiseStockTotal(Database &db, const GoodsReceiptLine &l)
{
    const QString raise = QStringLiteral("UPDATE storage SET quantity = quantity + ? WHERE model = ? AND company = ? AND depot = ?");
    const QVariantList raiseValues{l.inquantity, l.model, l.company, l.depot};
    int changed = sql::execCount(db, raise, raiseValues);
    if (changed == 0) {
        const QString create = db.dialect().upsert(
            QStringLiteral("storage"), {QStringLiteral("model"), QStringLiteral("company"), QStringLiteral("depot")}, {});
        if (sql::execCount(db, create, {l.model, l.company, l.depot}) == 1)
            changed = sql::execCount(db,
                                     QStringLiteral("UPDATE storage SET unit = ?, pack = ?, quantity = ? "
                                                    "WHERE model = ? AND company = ? AND depot = ?"),
                                     {l.unit, l.pack, l.inquantity, l.model, l.company, l.depot});
        else
            changed = sql::execCount(db, raise, raiseValues);
    }
    if (changed != 1)
        throw DbError(QStringLiteral("stock total of %1 / %2 / %3 changed %4 rows").arg(l.model, l.company, l.depot).arg(changed));
}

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

// The balance belongs to exactly one supplier: a name that matches no row,
// or several, would lose the amount or book it twice.
void raiseSupplierBalance(Database &db, const QString &supplier, double amount)
{
    const int changed = sql::execCount(db, QStringLiteral("UPDATE suppliertable2 SET ArrearCash = ArrearCash + ? WHERE name = ?"),
                                       {amount, supplier});
    if (changed != 1)
        throw DbError(QStringLiteral("supplier %1 matched %2 rows").arg(supplier).arg(changed));
}

} // namespace

GoodsReceiptPosting::GoodsReceiptPosting(Database &db)
    : m_db(db)
{
}

DocumentOutcome GoodsReceiptPosting::post(const QString &stockno)
{
    try {
        DbTransaction transaction(m_db);
        const QList<DraftLine> lines = takeDraft(m_db, stockno.trimmed());
        if (lines.isEmpty())
            return DocumentOutcome::refusal(GoodsReceiptDraft::missingText());
        for (const DraftLine &d : lines) {
            if (d.line.inquantity < 1)
                return {false, quantityText(), QStringLiteral("提示"), true};
            if (!d.line.stocktime.isValid())
                throw DbError(QStringLiteral("line %1 has no valid date").arg(d.mno));
        }

        double documentTotal = 0;
        for (const DraftLine &d : lines) {
            insertLedgerRow(m_db, d);
            documentTotal += d.line.total;
        }
        for (const DraftLine &d : lines)
            insertLot(m_db, d);
        for (const DraftLine &d : lines)
            raiseStockTotal(m_db, d.line);
        for (const DraftLine &d : lines)
            insertPayable(m_db, d);
        for (const DraftLine &d : lines)
            insertJournalRow(m_db, d);
        raiseSupplierBalance(m_db, lines.first().header.supplier, documentTotal);
        transaction.commit();
        return DocumentOutcome::success(GoodsReceiptDraft::successText());
    } catch (const DbError &e) {
        return DocumentOutcome::failure(GoodsReceiptDraft::failureText(), e.text());
    }
}
