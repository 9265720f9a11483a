/*
 * Checks, saves, loads, lists and removes sales bill drafts, which are stored one row per line
 * with the header and the bill totals repeated on each row. save runs refusal first, rounds the
 * lines, computes the totals and passes the finished rows to DraftStore, which also supplies the
 * number; load goes the opposite way. Refusals and database errors come back from save and load in
 * a DocumentOutcome, as do the database errors of remove, while find lets a DbError reach its
 * caller.
 */
#include "SellDraft.h"

#include "ConversionText.h"
#include "Database.h"
#include "DocumentTotals.h"
#include "GridCells.h"
#include "MoneyToCapitals.h"
#include "SellDraftRows.h"
#include "Sql.h"

bool SellHeader::isNew() const
{
    // The placeholder text that the window shows for a new bill counts as no number, as do blanks
    // alone.
    const QString number = sellid.trimmed();
    return number.isEmpty() || number == newBillText();
}

SellDraft::SellDraft(Database &db)
    : m_db(db)
{
}

namespace {

QDate billDate(const SellHeader &header)
{
    return gridcells::parseDate(header.selltime);
}

// The sums of the lines as they will be saved.
DocumentTotals totalsOf(const QList<SellLine> &lines)
{
    DocumentTotals totals;
    // Amounts are rounded line by line before they are added, since a sum rounded at the end can
    // differ: with cents, 1.004 + 1.004 rounds to 2.01, but two lines saved as 1.00 make 2.00.
    for (const SellLine &line : lines) {
        const SellLine saved = line.rounded();
        totals.addLine(line.quantity, saved.sumtotal, {saved.total, saved.taxtotal});
    }
    return totals;
}

} // namespace

DocumentOutcome SellDraft::refusal(const SellHeader &header, const QList<SellLine> &lines)
{
    if (header.client.trimmed().isEmpty() || header.taskman.trimmed().isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写完整信息，然后在保存! "));
    if (lines.isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
    for (const SellLine &line : lines) {
        if (line.model.trimmed().isEmpty() || line.company.trimmed().isEmpty()) {
            DocumentOutcome plain = DocumentOutcome::refusal(QStringLiteral("请把信息填写完整,才能进行保存。"));
            plain.title.clear();
            return plain;
        }
    }
    for (const SellLine &line : lines) {
        // Zero passes; only values below it are refused.
        if (line.quantity < 0 || line.inprice < 0 || line.noprice < 0 || line.yesprice < 0)
            return DocumentOutcome::refusal(negativeValueText());
    }
    if (const DocumentOutcome totals = totalsOf(lines).check(); !totals.ok)
        return totals;
    // save converts this text again and relies on this check for a valid date.
    if (!billDate(header).isValid())
        return DocumentOutcome::badInput(failureText(), conversion::notADate(header.selltime));
    return {true, {}};
}

SellDraftSaveResult SellDraft::save(const SellHeader &header, const QList<SellLine> &lines, const QDate &today)
{
    SellDraftSaveResult result;
    result.outcome = refusal(header, lines);
    if (!result.outcome.ok)
        return result;

    // The bill's total is that of the amounts as saved, so the total in words
    // and the receivables of the posting never differ by a rounding cent.
    QList<SellLine> saved;
    for (const SellLine &line : lines)
        saved << line.rounded();
    const DocumentTotals totals = totalsOf(lines);
    const double stotal = totals.amount();
    const int squantity = int(totals.quantity());
    const QString dtotal = MoneyToCapitals(stotal);

    try {
        const QDate selltime = billDate(header);
        QList<sql::ColumnValues> rows;
        // Each row gets the same bill totals: lines of 2 and 3 pieces with amounts 10.00 and 5.50
        // both carry squantity 5 and stotal 15.5.
        for (const SellLine &line : saved)
            rows << draftColumns(header, selltime, line, dtotal, stotal, squantity);
        // An empty number stands for a new bill; the placeholder text must not reach the store as
        // if it were a number.
        const DraftStore::Saved stored =
            DraftStore(m_db, selldraftrows::draftTable()).save(header.isNew() ? QString() : header.sellid, rows, today);
        // The result keeps its empty sellid and lines here and after a DbError, as they are filled
        // only once the store has succeeded.
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(missingText());
            return result;
        }
        result.outcome = DocumentOutcome::success(successText());
        result.sellid = stored.number;
        result.newNumber = stored.newNumber;
        result.lines = saved;
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return result;
}

sql::ColumnValues SellDraft::draftColumns(const SellHeader &header, const QDate &selltime, const SellLine &line,
                                          const QString &dtotal, double stotal, int squantity)
{
    return salerows::draftColumns(selldraftrows::rowHeaderOf(header, selltime), line, dtotal, stotal, squantity);
}

SellDraftContent SellDraft::load(const QString &sellid)
{
    SellDraftContent content;
    try {
        const QList<salerows::Row> rows =
            selldraftrows::rowsOf(DraftStore(m_db, selldraftrows::draftTable()).find(sellid));
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(notFoundText());
            return content;
        }
        // The first row is enough, as the header is the same on each line. This assignment must
        // come before the rate is parsed, or it would overwrite the restored taxRate.
        content.header = selldraftrows::headerOf(rows.first().header);
        content.qrate = rows.first().header.qrate;
        content.rateRestored = sell::parseRateText(content.qrate, &content.header.taxRate);
        for (const salerows::Row &r : rows)
            content.lines << selldraftrows::lineOf(r.line);
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return content;
}

QList<SellDraftSummary> SellDraft::find(const QString &text)
{
    QString statement = QStringLiteral("SELECT sellid, client, selltime, taskman, SUM(quantity) AS squantity, "
                                       "SUM(sumtotal) AS ssum FROM selltable");
    QVariantList values;
    if (!text.isEmpty()) {
        // The bills with a matching line, each with the sums of all its lines.
        const SqlDialect &d = m_db.dialect();
        // The subquery picks bill numbers and the outer query sums whole bills: if only a line of
        // 2 matches in a bill that also has a line of 3, squantity is still 5. A filter on the
        // outer rows would give 2.
        statement += QStringLiteral(" WHERE sellid IN (SELECT sellid FROM selltable WHERE ")
                     + d.likeInsensitive(QStringLiteral("model"), QStringLiteral("?")) + QStringLiteral(" OR ")
                     + d.likeInsensitive(QStringLiteral("company"), QStringLiteral("?")) + QStringLiteral(" OR ")
                     + d.likeInsensitive(QStringLiteral("sellid"), QStringLiteral("?")) + QLatin1Char(')');
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        values << pattern << pattern << pattern;
    }
    // Grouping by the header fields gives one row per bill as long as its lines carry the same
    // header.
    statement += QStringLiteral(" GROUP BY sellid, client, selltime, taskman ORDER BY sellid");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<SellDraftSummary> bills;
    while (q.next()) {
        SellDraftSummary s;
        s.sellid = q.value(QStringLiteral("sellid")).toString().trimmed();
        s.client = q.value(QStringLiteral("client")).toString().trimmed();
        s.selltime = q.value(QStringLiteral("selltime")).toDate();
        s.taskman = q.value(QStringLiteral("taskman")).toString().trimmed();
        s.squantity = q.value(QStringLiteral("squantity")).toLongLong();
        s.ssum = q.value(QStringLiteral("ssum")).toDouble();
        bills << s;
    }
    return bills;
}

DocumentOutcome SellDraft::remove(const QString &sellid)
{
    try {
        // Success means that no DbError was thrown; the outcome does not tell how many rows were
        // removed.
        DraftStore(m_db, selldraftrows::draftTable()).remove(sellid);
        return DocumentOutcome::success(removedText());
    } catch (const DbError &e) {
        return DocumentOutcome::failure(removeFailedText(), e);
    }
}
