/*
 * Prices, checks, saves, loads, lists and deletes drafts of transfers out in moveselltable. The
 * caller prices its lines with price() first, as save() rounds and sums the amounts it is given
 * and derives none of them. Saving, loading and deleting go through a DraftStore set up by
 * transferoutrows::draftTable(), while find() runs its own SQL. Bad input and a DbError come back
 * as a DocumentOutcome, except in find(), which lets the error through to its caller.
 */
#include "TransferOutDraft.h"

#include "Database.h"
#include "DocumentTotals.h"
#include "MoneyToCapitals.h"
#include "NumberFormat.h"
#include "RowInsert.h"
#include "Sql.h"
#include "StockDocumentTables.h"

TransferOutDraft::TransferOutDraft(Database &db)
    : m_db(db)
{
}

// Nothing is rounded here; save() does that. At 17 percent with the gross price leading, 3 pieces
// at 11.70 give a net price of 10, a net amount of 30, a gross amount of 35.10 and a tax of 5.10.
void TransferOutDraft::price(TransferOutLine &l, double ratePercent, PriceMode mode)
{
    const double factor = 1 + ratePercent / 100;
    if (mode == PriceMode::GrossLed)
        l.noprice = l.yesprice / factor;
    else
        l.yesprice = l.noprice * factor;
    l.total = l.quantity * l.noprice;
    l.sumtotal = l.quantity * l.yesprice;
    l.taxtotal = l.sumtotal - l.total;
}

QString TransferOutDraft::rateText(double ratePercent)
{
    return numfmt::formatGeneral(ratePercent) + QLatin1Char('%');
}

TransferOutSaveResult TransferOutDraft::save(const TransferOutHeader &header, const QList<TransferOutLine> &lines,
                                             const QDate &today)
{
    TransferOutSaveResult result;
    if (header.client.trimmed().isEmpty() || header.taskman.trimmed().isEmpty()) {
        result.outcome = DocumentOutcome::refusal(stockdoc::incompleteText());
        return result;
    }
    if (lines.isEmpty()) {
        result.outcome = DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
        return result;
    }
    DocumentTotals totals;
    // Each line is a copy, so the rounding below leaves the caller's list as it was; the rounded
    // lines reach the caller in result.lines.
    for (TransferOutLine l : lines) {
        if (l.model.trimmed().isEmpty() || l.company.trimmed().isEmpty() || l.quantity < 1) {
            result.outcome = {false, incompleteLineText(), QString()};
            return result;
        }
        if (l.inprice < 0 || l.noprice < 0 || l.yesprice < 0) {
            result.outcome = DocumentOutcome::refusal(negativeValueText());
            return result;
        }
        // The net price keeps four decimals where the amounts keep two: 11.80 gross at 17 percent
        // gives 10.0855, not 10.09.
        l.noprice = numfmt::roundTo(l.noprice, 4);
        for (double *v : {&l.yesprice, &l.total, &l.sumtotal, &l.selltotal, &l.taxtotal})
            *v = numfmt::roundTo(*v, 2);
        result.lines << l;
        // Adding the rounded amounts makes the document total equal the sum of the lines as
        // stored.
        totals.addLine(l.quantity, l.sumtotal, {l.total, l.selltotal, l.taxtotal});
    }
    if (const DocumentOutcome checked = totals.check(); !checked.ok) {
        result.outcome = checked;
        result.lines.clear();
        return result;
    }
    const double stotal = numfmt::roundTo(totals.amount(), 2);
    const int squantity = int(totals.quantity());
    try {
        const QString dtotal = MoneyToCapitals(stotal);
        QList<sql::ColumnValues> rows;
        for (const TransferOutLine &l : result.lines)
            rows << salerows::draftColumns(header, l, dtotal, stotal, squantity);
        // An empty number asks the store for a new one; otherwise the draft with the given number
        // is replaced, and found is false when it is not there.
        const DraftStore::Saved stored =
            DraftStore(m_db, transferoutrows::draftTable())
                .save(stockdoc::isNew(header.sellid) ? QString() : header.sellid.trimmed(), rows, today);
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(stockdoc::notFoundText());
            return result;
        }
        result.sellid = stored.number;
        result.outcome = DocumentOutcome::success(stockdoc::successText());
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(stockdoc::failureText(), e);
    }
    return result;
}

TransferOutDraftContent TransferOutDraft::load(const QString &sellid)
{
    TransferOutDraftContent content;
    try {
        const QList<transferoutrows::Row> rows =
            transferoutrows::rowsOf(DraftStore(m_db, transferoutrows::draftTable()).find(sellid.trimmed()));
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(stockdoc::notFoundText());
            return content;
        }
        // The header is stored again on each row, so the first row is enough.
        content.header = rows.first().header;
        for (const transferoutrows::Row &r : rows)
            content.lines << r.line;
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(stockdoc::failureText(), e);
    }
    return content;
}

QList<TransferOutDraftSummary> TransferOutDraft::find(const QString &text)
{
    QString statement = QStringLiteral("SELECT sellid, client, selltime, taskman, SUM(quantity) AS squantity, "
                                       "SUM(sumtotal) AS ssum FROM moveselltable");
    QVariantList values;
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        QStringList matches;
        for (const char *column : {"model", "company", "sellid"}) {
            // One placeholder and one value are added per column, in the same order, so a text
            // yields three LIKE tests and three values.
            matches << d.likeInsensitive(QLatin1String(column), QStringLiteral("?"));
            values << QLatin1Char('%') + text + QLatin1Char('%');
        }
        statement += QStringLiteral(" WHERE ") + matches.join(QStringLiteral(" OR "));
    }
    // The header columns are equal on the rows of one draft, so grouping by them gives one summary
    // for each number.
    statement += QStringLiteral(" GROUP BY sellid, client, selltime, taskman ORDER BY sellid");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<TransferOutDraftSummary> drafts;
    while (q.next()) {
        TransferOutDraftSummary s;
        s.sellid = q.value(QStringLiteral("sellid")).toString().trimmed();
        s.client = q.value(QStringLiteral("client")).toString().trimmed();
        s.selltime = q.value(QStringLiteral("selltime")).toDate();
        s.taskman = q.value(QStringLiteral("taskman")).toString().trimmed();
        s.squantity = q.value(QStringLiteral("squantity")).toLongLong();
        s.ssum = q.value(QStringLiteral("ssum")).toDouble();
        drafts << s;
    }
    return drafts;
}

DocumentOutcome TransferOutDraft::remove(const QString &sellid)
{
    const StockDocumentTable &table = stockdoc::moveSellTable();
    try {
        // A count of 0 deleted rows means the number was not there, which is told as a refusal
        // without an error behind it.
        if (DraftStore(m_db, transferoutrows::draftTable()).remove(sellid.trimmed()) == 0)
            return DocumentOutcome::refusal(table.removeFailedText);
        return DocumentOutcome::success(table.removedText);
    } catch (const DbError &e) {
        return DocumentOutcome::failure(table.removeFailedText, e);
    }
}
