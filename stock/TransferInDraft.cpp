/*
 * Saves, loads, lists and removes transfer-in drafts, with one database row per line and the
 * header repeated on each. A save checks the input, prices all lines together, sums them and only
 * then hands the finished rows to DraftStore, so a refusal on the input writes nothing. Load, save
 * and remove use the same draft table description, while the list runs its own grouped query.
 * Database errors become outcomes everywhere but in the list.
 */
#include "TransferInDraft.h"

#include "Database.h"
#include "DocumentTotals.h"
#include "RowInsert.h"
#include "Sql.h"
#include "StockDocumentTables.h"

#include <QSqlQuery>

TransferInDraft::TransferInDraft(Database &db)
    : m_db(db)
{
}

// Works on copies, so the caller's lines stay as typed and the priced ones come back in the
// result. When the draft is not found or the database fails, the result already holds priced lines
// but no number, so look at the outcome before using either.
TransferInSaveResult TransferInDraft::save(const TransferInHeader &header, double rate,
                                           const QList<TransferInLine> &lines, const QDate &today)
{
    TransferInSaveResult result;
    if (header.supplier.trimmed().isEmpty() || header.type.trimmed().isEmpty()) {
        result.outcome = DocumentOutcome::refusal(stockdoc::incompleteText());
        return result;
    }
    if (lines.isEmpty()) {
        result.outcome = DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
        return result;
    }
    // Text made only of spaces counts as missing. One bad line refuses the whole document, before
    // the database is touched.
    for (const TransferInLine &l : lines) {
        if (l.model.trimmed().isEmpty() || l.company.trimmed().isEmpty() || l.depot.trimmed().isEmpty()
            || l.quantity < 1) {
            result.outcome = {false, incompleteLineText(), QString()};
            return result;
        }
    }
    try {
        // Filled in the order of the lines, since the loop below pairs price and line by index.
        // All lines go in together because each line's share of the extra cost depends on the sum
        // of all.
        QList<TransferInPrice> prices;
        for (const TransferInLine &l : lines)
            prices.append({l.quantity, l.price, rate});
        const QString refusal = TransferInPricing(SaleFactors::read(m_db)).price(prices, header.cost);
        if (!refusal.isEmpty()) {
            result.outcome = {false, refusal, QStringLiteral("提示"), true};
            return result;
        }
        DocumentTotals totals(4);
        for (int i = 0; i < lines.size(); ++i) {
            TransferInLine l = lines.at(i);
            const TransferInPrice &p = prices.at(i);
            l.rate = rate;
            // The quantity taken into stock is the line's own; only a line without one takes all.
            if (l.inquantity <= 0)
                l.inquantity = l.quantity;
            l.inprice = p.inprice;
            l.total = p.total;
            l.pricecost = p.pricecost;
            l.costtotal = p.costtotal;
            l.retail = p.retail;
            l.job = p.job;
            l.minprice = p.minprice;
            // A line that already carries a date keeps it, so saving an old draft again does not
            // move its lines to today.
            if (!l.stocktime.isValid())
                l.stocktime = today;
            result.lines << l;
            totals.addLine(l.quantity, l.total, {l.costtotal});
        }
        if (const DocumentOutcome checked = totals.check(); !checked.ok) {
            result.outcome = checked;
            // The lines were added while summing; they are dropped so that a refused total does
            // not hand back lines as if saved.
            result.lines.clear();
            return result;
        }
        // Document totals, not line values: the same two figures are written on every row of the
        // draft.
        const double stotal = totals.amount();
        const int squantity = int(totals.quantity());
        QList<sql::ColumnValues> rows;
        for (const TransferInLine &l : result.lines)
            rows << receivingrows::draftColumns(header, l, stotal, squantity);
        // An empty number asks the store for a new one; otherwise the rows replace the draft of
        // that number. The number really used comes back in stored.number.
        const DraftStore::Saved stored =
            DraftStore(m_db, transferinrows::draftTable())
                .save(stockdoc::isNew(header.stockno) ? QString() : header.stockno.trimmed(), rows, today);
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(stockdoc::notFoundText());
            return result;
        }
        result.stockno = stored.number;
        result.outcome = DocumentOutcome::success(stockdoc::successText());
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(stockdoc::failureText(), e);
    }
    return result;
}

TransferInDraftContent TransferInDraft::load(const QString &stockno)
{
    TransferInDraftContent content;
    try {
        const QList<transferinrows::Row> rows =
            transferinrows::rowsOf(DraftStore(m_db, transferinrows::draftTable()).find(stockno.trimmed()));
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(stockdoc::notFoundText());
            return content;
        }
        // Every row repeats the header, so the first one speaks for the document. The empty case
        // has to be handled before this, as first() needs a row.
        content.header = rows.first().header;
        for (const transferinrows::Row &r : rows)
            content.lines << r.line;
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(stockdoc::failureText(), e);
    }
    return content;
}

// Nothing is caught here, unlike in load and remove, so a DbError reaches the caller. The search
// text picks lines before they are grouped: a draft with 5 of model A1 and 3 of model B2, searched
// for A1, is listed with a quantity of 5.
QList<TransferInDraftSummary> TransferInDraft::find(const QString &text)
{
    // Grouped by the header alone: a draft whose lines carry different
    // handlers or dates is still one draft.
    QString statement = QStringLiteral("SELECT stockno, supplier, type, coin, cost, SUM(quantity) AS squantity, "
                                       "SUM(total) AS stotal FROM movestocktable");
    QVariantList values;
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        QStringList matches;
        for (const char *column : {"model", "company", "stockno"}) {
            // Each column adds one placeholder and one value in the same step, which keeps the
            // bound values in the order of the question marks.
            matches << d.likeInsensitive(QLatin1String(column), QStringLiteral("?"));
            values << QLatin1Char('%') + text + QLatin1Char('%');
        }
        // The alternatives stand without brackets because they are the whole condition. Adding an
        // AND would need brackets around them.
        statement += QStringLiteral(" WHERE ") + matches.join(QStringLiteral(" OR "));
    }
    // Has to name every selected column that is not summed. Lines of one number with different
    // header values would appear as separate entries.
    statement += QStringLiteral(" GROUP BY stockno, supplier, type, coin, cost ORDER BY stockno");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<TransferInDraftSummary> drafts;
    while (q.next()) {
        TransferInDraftSummary s;
        s.stockno = q.value(QStringLiteral("stockno")).toString().trimmed();
        s.supplier = q.value(QStringLiteral("supplier")).toString().trimmed();
        s.type = q.value(QStringLiteral("type")).toString().trimmed();
        s.coin = q.value(QStringLiteral("coin")).toString().trimmed();
        s.cost = q.value(QStringLiteral("cost")).toDouble();
        s.squantity = q.value(QStringLiteral("squantity")).toLongLong();
        s.stotal = q.value(QStringLiteral("stotal")).toDouble();
        drafts << s;
    }
    return drafts;
}

DocumentOutcome TransferInDraft::remove(const QString &stockno)
{
    const StockDocumentTable &table = stockdoc::moveStockTable();
    try {
        // A count of zero means no row had that number, which is reported as a refusal and not as
        // a database failure.
        if (DraftStore(m_db, transferinrows::draftTable()).remove(stockno.trimmed()) == 0)
            return DocumentOutcome::refusal(table.removeFailedText);
        return DocumentOutcome::success(table.removedText);
    } catch (const DbError &e) {
        return DocumentOutcome::failure(table.removeFailedText, e);
    }
}
