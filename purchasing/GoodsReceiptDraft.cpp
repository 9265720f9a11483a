/*
 * Checks a goods receipt, works out its amounts and moves it between the window's records and the
 * rows of the draft table. A save goes through refusal(), the rounding at the exchange rate, the
 * cost allocation if prices are not set, a second check of the amounts and last the DraftStore; a
 * refusal before the store ends it with nothing written. Saving, loading and removing turn a
 * DbError into an outcome, while find() lets it through. No document state is kept between calls.
 */
#include "GoodsReceiptDraft.h"

#include "Database.h"
#include "DocumentTotals.h"
#include "GoodsReceiptDraftRows.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "Sql.h"

// A number made only of blanks counts as new, as does the placeholder text; save() then hands the
// store an empty number.
bool GoodsReceiptHeader::isNew() const
{
    const QString number = stockno.trimmed();
    return number.isEmpty() || number == newDocumentText();
}

GoodsReceiptDraft::GoodsReceiptDraft(Database &db)
    : m_db(db)
{
}

namespace {

// The sums of the lines as they came.
DocumentTotals totalsOf(const QList<GoodsReceiptLine> &lines)
{
    DocumentTotals totals;
    for (const GoodsReceiptLine &line : lines)
        totals.addLine(line.quantity, line.total);
    return totals;
}

} // namespace

// The first check that fails gives the message, in this order: header fields, no lines, missing
// line fields, negative values, sums. A quantity or price of 0 passes the negative check.
DocumentOutcome GoodsReceiptDraft::refusal(const GoodsReceiptHeader &header, const QList<GoodsReceiptLine> &lines)
{
    if (header.supplier.trimmed().isEmpty() || header.type.trimmed().isEmpty() || header.coin.trimmed().isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写完整信息，然后在保存! "));
    if (lines.isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
    for (const GoodsReceiptLine &line : lines) {
        if (line.model.isEmpty() || line.company.isEmpty() || line.depot.isEmpty()) {
            DocumentOutcome plain = DocumentOutcome::refusal(QStringLiteral("请把信息填写完整,才能进行保存。"));
            plain.title.clear();
            return plain;
        }
    }
    for (const GoodsReceiptLine &line : lines) {
        if (line.quantity < 0 || line.inquantity < 0 || line.price < 0)
            return DocumentOutcome::refusal(negativeValueText());
    }
    return totalsOf(lines).check();
}

DraftSaveResult GoodsReceiptDraft::save(const GoodsReceiptHeader &header, const QList<GoodsReceiptLine> &lines,
                                        const DraftSaveOptions &options)
{
    DraftSaveResult result;
    // Checked here too, so a caller that did not ask refusal() beforehand is still held to its
    // rules.
    result.outcome = refusal(header, lines);
    if (!result.outcome.ok)
        return result;

    const double rate = numbertext::require(header.rate);
    const double cost = header.cost.trimmed().isEmpty() ? 0.0 : numbertext::require(header.cost);

    // The document sums are taken from the lines as they came.
    const DocumentTotals totals = totalsOf(lines);
    const double stotal = totals.amount();
    const int squantity = int(totals.quantity());

    QList<GoodsReceiptLine> saved = lines;
    for (GoodsReceiptLine &line : saved) {
        // The user of this save replaces the person a line came with, but a valid date on a line
        // is kept.
        line.taskman = options.userName;
        line.rate = rate;
        if (!line.stocktime.isValid())
            line.stocktime = options.today;
        // The unit price is rounded before it is multiplied, so the total agrees with the price
        // that is stored. A price of 1.5 at rate 6.789 gives 10.1835, kept as 10.18; a quantity of
        // 3 then makes 30.54, where the unrounded price would have made 30.55.
        line.inprice = numfmt::roundTo(line.price * rate, 2);
        line.total = numfmt::roundTo(line.quantity * line.inprice, 2);
    }
    // The allocation starts from the inprice and total set in the loop above, so that loop has to
    // run first. With pricesSet the lines go on with the selling prices they brought.
    if (!options.pricesSet) {
        const AllocationResult priced = CostAllocation::recompute(saved, cost, options.factors);
        if (!priced.ok) {
            result.outcome = DocumentOutcome::refusal(priced.message);
            return result;
        }
        saved = priced.lines;
    }
    // The amounts worked out here at the rate and with the cost shares.
    DocumentTotals savedAmounts;
    // refusal() saw only the totals as they came in. These were worked out since then, so they are
    // checked again, now with costtotal as well, before the store is reached.
    for (const GoodsReceiptLine &line : saved)
        savedAmounts.addLine(line.quantity, line.total, {line.costtotal});
    if (const DocumentOutcome amounts = savedAmounts.check(); !amounts.ok) {
        result.outcome = amounts;
        return result;
    }

    try {
        QList<sql::ColumnValues> rows;
        for (const GoodsReceiptLine &line : saved)
            rows << draftColumns(header, line, cost, stotal, squantity);
        // An empty number asks the store for a new one. A given number that the store no longer
        // has comes back with found false and becomes a refusal.
        const DraftStore::Saved stored = DraftStore(m_db, goodsreceiptrows::draftTable())
                                             .save(header.isNew() ? QString() : header.stockno, rows, options.today);
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(missingText());
            return result;
        }
        // The result is filled only on this path: after a refusal or a DbError stockno and lines
        // are empty and newNumber is false.
        result.outcome = DocumentOutcome::success(successText());
        result.stockno = stored.number;
        result.newNumber = stored.newNumber;
        result.lines = saved;
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return result;
}

sql::ColumnValues GoodsReceiptDraft::draftColumns(const GoodsReceiptHeader &header, const GoodsReceiptLine &line,
                                                 double cost, double stotal, int squantity)
{
    // The cost goes in as the number save() worked out, so a blank field arrives as 0. stotal and
    // squantity are sums of the whole document and the same on each of its rows.
    sql::ColumnValues columns = receivingrows::draftColumns({header.stockno, header.supplier, header.type, header.coin,
                                                           cost, header.telephone, header.address, header.fax},
                                                          line, stotal, squantity);
    // Despite their names, ReceType takes the tax rate and CoinType the exchange rate, both as
    // trimmed text; the invoice type and the currency name are handed to
    // receivingrows::draftColumns above.
    columns.append({{QStringLiteral("remark"), header.remark},
                    {QStringLiteral("ReceType"), header.taxRate.trimmed()},
                    {QStringLiteral("CoinType"), header.rate.trimmed()}});
    return columns;
}

DraftContent GoodsReceiptDraft::load(const QString &stockno)
{
    DraftContent content;
    try {
        const QList<goodsreceiptrows::Row> rows =
            goodsreceiptrows::rowsOf(DraftStore(m_db, goodsreceiptrows::draftTable()).find(stockno));
        // Has to come before first(), which needs a list that is not empty.
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(notFoundText());
            return content;
        }
        content.header = goodsreceiptrows::headerOf(rows.first());
        for (const goodsreceiptrows::Row &r : rows)
            content.lines << r.line;
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return content;
}

QList<DraftSummary> GoodsReceiptDraft::find(const QString &text)
{
    // One list serves both SELECT and GROUP BY, so the two stay in step. A draft whose lines carry
    // two different dates gives two rows.
    const QString grouped = QStringLiteral("stockno, supplier, telephone, address, fax, type, coin, cost, taskman, stocktime");
    QString statement = QStringLiteral("SELECT ") + grouped
                        + QStringLiteral(", SUM(quantity) AS quantity, SUM(total) AS total FROM stocktable");
    QVariantList values;
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        // WHERE picks lines before they are grouped, so the sums cover matching lines only: if a
        // draft has quantities 3 and 5 and just the first line matches, its row shows 3.
        statement += QStringLiteral(" WHERE ") + d.likeInsensitive(QStringLiteral("model"), QStringLiteral("?"))
                     + QStringLiteral(" OR ") + d.likeInsensitive(QStringLiteral("company"), QStringLiteral("?"))
                     + QStringLiteral(" OR ") + d.likeInsensitive(QStringLiteral("stockno"), QStringLiteral("?"));
        // The text AB becomes %AB%, bound once for each of the three placeholders.
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        values << pattern << pattern << pattern;
    }
    statement += QStringLiteral(" GROUP BY ") + grouped + QStringLiteral(" ORDER BY stockno");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<DraftSummary> drafts;
    while (q.next()) {
        DraftSummary s;
        s.stockno = q.value(QStringLiteral("stockno")).toString().trimmed();
        s.supplier = q.value(QStringLiteral("supplier")).toString().trimmed();
        s.telephone = q.value(QStringLiteral("telephone")).toString();
        s.address = q.value(QStringLiteral("address")).toString();
        s.fax = q.value(QStringLiteral("fax")).toString();
        s.type = q.value(QStringLiteral("type")).toString().trimmed();
        s.coin = q.value(QStringLiteral("coin")).toString().trimmed();
        s.cost = q.value(QStringLiteral("cost")).toDouble();
        s.taskman = q.value(QStringLiteral("taskman")).toString().trimmed();
        s.stocktime = q.value(QStringLiteral("stocktime")).toDate();
        // The sums are read by their aliases, so the names here and in the statement have to
        // change together.
        s.quantity = q.value(QStringLiteral("quantity")).toLongLong();
        s.total = q.value(QStringLiteral("total")).toDouble();
        drafts << s;
    }
    return drafts;
}

DocumentOutcome GoodsReceiptDraft::remove(const QString &stockno)
{
    // Success means that the store raised no DbError; how many rows went is not asked.
    try {
        DraftStore(m_db, goodsreceiptrows::draftTable()).remove(stockno);
        return DocumentOutcome::success(removedText());
    } catch (const DbError &e) {
        return DocumentOutcome::failure(removeFailedText(), e);
    }
}
