/*
 * Checks, stores, reads, searches and deletes order drafts. save first runs refusal, then rounds
 * the lines, sums them and hands one set of column values per line to DraftStore, which returns
 * the order's number; load goes the other way through PurchaseOrderDraftRows. A DbError inside
 * save, load or remove becomes a failed outcome, while find has no such catch and lets it reach
 * the caller. The object holds only a reference to the database, which must outlive it.
 */
#include "PurchaseOrderDraft.h"

#include "ConversionText.h"
#include "Database.h"
#include "DocumentTotals.h"
#include "GridCells.h"
#include "PurchaseOrderDraftRows.h"
#include "Sql.h"

// The placeholder text counts as no number, after trimming, so an order showing it is saved as
// new.
bool PurchaseOrderHeader::isNew() const
{
    const QString number = orderid.trimmed();
    return number.isEmpty() || number == newOrderText();
}

PurchaseOrderDraft::PurchaseOrderDraft(Database &db)
    : m_db(db)
{
}

namespace {

// The sums of the lines as they will be saved.
DocumentTotals totalsOf(const QList<PurchaseOrderLine> &lines)
{
    // Sums the rounded amounts, so the stored total matches the stored lines: two amounts of 1.004
    // give 2.00, where adding first and rounding afterwards would give 2.01.
    DocumentTotals totals;
    for (const PurchaseOrderLine &line : lines)
        totals.addLine(line.quantity, line.rounded().total);
    return totals;
}

} // namespace

// The tests run in order and the first that fails decides the outcome; save goes on only when all
// have passed, and then relies on a readable date.
DocumentOutcome PurchaseOrderDraft::refusal(const PurchaseOrderHeader &header, const QList<PurchaseOrderLine> &lines)
{
    if (header.supplier.trimmed().isEmpty() || header.type.trimmed().isEmpty())
        return DocumentOutcome::refusal(incompleteText());
    if (lines.isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
    for (const PurchaseOrderLine &line : lines) {
        // Zero is allowed. The values are tested before rounding, so an amount of -0.004 is
        // refused although it would round to zero.
        if (line.quantity < 0 || line.unitprice < 0 || line.total < 0)
            return DocumentOutcome::refusal(negativeValueText());
    }
    if (const DocumentOutcome totals = totalsOf(lines).check(); !totals.ok)
        return totals;
    if (!gridcells::parseDate(header.ordertime).isValid())
        return DocumentOutcome::badInput(failureText(), conversion::notADate(header.ordertime));
    return {true, {}};
}

PurchaseOrderSaveResult PurchaseOrderDraft::save(const PurchaseOrderHeader &header,
                                                 const QList<PurchaseOrderLine> &lines, const QDate &today)
{
    PurchaseOrderSaveResult result;
    result.outcome = refusal(header, lines);
    if (!result.outcome.ok)
        return result;
    // The rounded copies are both written and returned, so the caller can show exactly what was
    // stored.
    QList<PurchaseOrderLine> saved;
    for (const PurchaseOrderLine &line : lines)
        saved << line.rounded();
    const DocumentTotals totals = totalsOf(lines);
    // squantity is an integer column; the narrowing happens only after refusal let the same totals
    // through check().
    const int squantity = int(totals.quantity());
    const double stotal = totals.amount();
    try {
        // refusal has already parsed this same text as a valid date.
        const QString ordertime = sql::dateText(gridcells::parseDate(header.ordertime));
        QList<sql::ColumnValues> rows;
        for (const PurchaseOrderLine &line : saved) {
            // The header and both sums go into every row, and load later takes the header from
            // just one. The rows hold neither orderid nor mno; the order's number is passed to the
            // store separately. QList::value gives an empty string for a missing index, so a
            // remarks list shorter than four is no error.
            rows << sql::ColumnValues{{QStringLiteral("supplier"), header.supplier.trimmed()},
                                      {QStringLiteral("type"), header.type.trimmed()},
                                      {QStringLiteral("coin"), header.coin.trimmed()},
                                      {QStringLiteral("ordertime"), ordertime},
                                      {QStringLiteral("model"), line.model.trimmed()},
                                      {QStringLiteral("company"), line.company.trimmed()},
                                      {QStringLiteral("quantity"), line.quantity},
                                      {QStringLiteral("unitprice"), line.unitprice},
                                      {QStringLiteral("total"), line.total},
                                      {QStringLiteral("class"), line.bearingClass.trimmed()},
                                      {QStringLiteral("units"), line.units.trimmed()},
                                      {QStringLiteral("pack"), line.pack.trimmed()},
                                      {QStringLiteral("endtime"), line.endtime.trimmed()},
                                      {QStringLiteral("remark"), line.remark},
                                      {QStringLiteral("telephone"), header.telephone.trimmed()},
                                      {QStringLiteral("fax"), header.fax.trimmed()},
                                      {QStringLiteral("taskman"), header.taskman.trimmed()},
                                      {QStringLiteral("orderman"), header.orderman.trimmed()},
                                      {QStringLiteral("remark1"), header.remarks.value(0)},
                                      {QStringLiteral("remark2"), header.remarks.value(1)},
                                      {QStringLiteral("remark3"), header.remarks.value(2)},
                                      {QStringLiteral("remark4"), header.remarks.value(3)},
                                      {QStringLiteral("squantity"), squantity},
                                      {QStringLiteral("stotal"), stotal},
                                      {QStringLiteral("CoinType"), header.coinType.trimmed()}};
        }
        // An empty number stands for a new order, so the placeholder never reaches the store as a
        // number.
        const DraftStore::Saved stored = DraftStore(m_db, purchaseorderrows::draftTable())
                                             .save(header.isNew() ? QString() : header.orderid, rows, today);
        // A numbered order that is gone ends as a refusal, with orderid and lines left empty in
        // the result.
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(missingText());
            return result;
        }
        result.outcome = DocumentOutcome::success(successText());
        result.orderid = stored.number;
        result.lines = saved;
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return result;
}

PurchaseOrderContent PurchaseOrderDraft::load(const QString &orderid)
{
    PurchaseOrderContent content;
    try {
        const QList<purchaseorderrows::Row> rows =
            purchaseorderrows::rowsOf(DraftStore(m_db, purchaseorderrows::draftTable()).find(orderid));
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(notFoundText());
            return content;
        }
        // The header is repeated on every line, so the first row's copy stands for the order.
        content.header = rows.first().header;
        for (const purchaseorderrows::Row &r : rows)
            content.lines << r.line;
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return content;
}

QList<PurchaseOrderSummary> PurchaseOrderDraft::find(const QString &text)
{
    // The text columns are neither grouped nor summed, so MAX picks one value; save writes the
    // same header on each line of an order.
    QString statement = QStringLiteral("SELECT orderid, SUM(quantity) AS quantity, SUM(total) AS total, "
                                       "MAX(supplier) AS supplier, MAX(taskman) AS taskman, MAX(orderman) AS orderman "
                                       "FROM ordertable");
    QVariantList values;
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        const QString p = QStringLiteral("?");
        // The match sits in a subquery so that the sums cover whole orders: with lines of 5 and 7
        // where only the first matches by model, quantity is 12, not 5.
        statement += QStringLiteral(" WHERE orderid IN (SELECT orderid FROM ordertable WHERE ")
                     + d.likeInsensitive(QStringLiteral("model"), p) + QStringLiteral(" OR ")
                     + d.likeInsensitive(QStringLiteral("company"), p) + QStringLiteral(" OR ")
                     + d.likeInsensitive(QStringLiteral("orderid"), p) + QLatin1Char(')');
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        values << pattern << pattern << pattern;
    }
    statement += QStringLiteral(" GROUP BY orderid ORDER BY orderid");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<PurchaseOrderSummary> found;
    while (q.next()) {
        const auto value = [&q](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
        PurchaseOrderSummary s;
        s.orderid = value("orderid");
        s.quantity = q.value(QStringLiteral("quantity")).toLongLong();
        s.total = q.value(QStringLiteral("total")).toDouble();
        s.supplier = value("supplier");
        s.taskman = value("taskman");
        s.orderman = value("orderman");
        found << s;
    }
    return found;
}

DocumentOutcome PurchaseOrderDraft::remove(const QString &orderid)
{
    try {
        // Success means no DbError was raised; it does not say whether rows were deleted.
        DraftStore(m_db, purchaseorderrows::draftTable()).remove(orderid);
        return DocumentOutcome::success(removedText());
    } catch (const DbError &e) {
        return DocumentOutcome::failure(removeFailedText(), e);
    }
}
