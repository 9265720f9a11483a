/*
 * Checks a sales return, stores it as draft rows, reads it back, lists the stored returns and
 * deletes them. A save runs the refusal tests first, then rounds the lines, derives the sums and
 * the total in words from the rounded amounts, and hands one row per line to DraftStore, which
 * settles the number. A DbError from the store becomes a failed outcome in save, load and remove,
 * while find has no handler and lets it reach the caller. The object keeps nothing but the
 * database reference, so no call depends on an earlier one.
 */
#include "ReturnSellDraft.h"

#include "ConversionText.h"
#include "Database.h"
#include "DocumentTotals.h"
#include "GridCells.h"
#include "MoneyToCapitals.h"
#include "NumberFormat.h"
#include "RowInsert.h"
#include "Sql.h"

ReturnSellDraft::ReturnSellDraft(Database &db)
    : m_db(db)
{
}

namespace {

// The sums of the lines as they will be saved.
DocumentTotals totalsOf(const QList<ReturnSellLine> &lines)
{
    DocumentTotals totals;
    // The amount comes from rounded(), not from the line's own sumtotal, so an outdated amount
    // cell cannot reach the sums. 3 at 3.336 count as 3 x 3.34 = 10.02, although the plain product
    // would round to 10.01.
    for (const ReturnSellLine &line : lines)
        totals.addLine(line.quantity, line.rounded().sumtotal);
    return totals;
}

} // namespace

// The tests go from missing fields to values and stop at the first failure, so the user gets one
// message at a time. Nothing is read from the database here; the quantities are compared with what
// the lines themselves carry.
DocumentOutcome ReturnSellDraft::refusal(const ReturnSellHeader &header, const QList<ReturnSellLine> &lines)
{
    if (header.sellid.trimmed().isEmpty() || header.taskman.trimmed().isEmpty())
        return DocumentOutcome::refusal(incompleteText());
    if (lines.isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
    for (const ReturnSellLine &line : lines) {
        // A line that names no sale line cannot be given back anywhere.
        if (line.model.trimmed().isEmpty() || line.company.trimmed().isEmpty() || line.seid < 1) {
            DocumentOutcome plain = DocumentOutcome::refusal(QStringLiteral("请把信息填写完整,才能进行保存。"));
            // The title is blanked, so this message carries none, unlike the quantity refusal
            // below.
            plain.title.clear();
            return plain;
        }
    }
    for (const ReturnSellLine &line : lines) {
        // Zero passes, so a draft may be stored with a quantity still at 0; the posting later
        // demands at least 1.
        if (line.quantity < 0 || line.inprice < 0 || line.sequantity < 0)
            return DocumentOutcome::refusal(negativeValueText());
    }
    for (const ReturnSellLine &line : lines) {
        // With 5 left on the sale line, 5 may come back and 6 may not. Each line is compared
        // alone; two lines naming the same sale line are added up by the posting, whose second
        // update finds the quantity already lowered.
        if (line.quantity > line.sequantity)
            return {false, quantityText(), QStringLiteral("提示"), true};
    }
    // Tests the sums of the rounded amounts, the same figures save() writes as stotal and
    // squantity.
    if (const DocumentOutcome totals = totalsOf(lines).check(); !totals.ok)
        return totals;
    // save() parses the date again without testing it, so an unreadable one has to be stopped
    // here.
    if (!gridcells::parseDate(header.returnselltime).isValid())
        return DocumentOutcome::badInput(failureText(), conversion::notADate(header.returnselltime));
    return {true, {}};
}

// A refusal returns before anything is written, with the number and the lines of the result left
// empty.
ReturnSellSaveResult ReturnSellDraft::save(const ReturnSellHeader &header, const QList<ReturnSellLine> &lines,
                                           const QDate &today)
{
    ReturnSellSaveResult result;
    result.outcome = refusal(header, lines);
    if (!result.outcome.ok)
        return result;

    // The total in words is that of the amounts as saved.
    QList<ReturnSellLine> saved;
    // These copies go both into the rows and back to the caller, so the grid shows the figures
    // that were stored.
    for (const ReturnSellLine &line : lines)
        saved << line.rounded();
    const DocumentTotals totals = totalsOf(lines);
    // Rounded again after adding, because sums of doubles leave residues (0.1 + 0.2 is not exactly
    // 0.3) that would otherwise reach stotal and the words.
    const double stotal = numfmt::roundTo(totals.amount(), 2);
    // The lines hold whole quantities, so the conversion drops no fraction.
    const int squantity = int(totals.quantity());
    const QString inWords = MoneyToCapitals(stotal);
    const QString returnselltime = sql::dateText(gridcells::parseDate(header.returnselltime));

    // The header fields and the sums are repeated on each row, which lets load() take the header
    // from the first one. A line without a client of its own gets the header's.
    QList<sql::ColumnValues> rows;
    for (const ReturnSellLine &l : saved) {
        rows << sql::ColumnValues{{QStringLiteral("sellid"), header.sellid.trimmed()},
                                  {QStringLiteral("returnselltime"), returnselltime},
                                  {QStringLiteral("taskman"), header.taskman.trimmed()},
                                  {QStringLiteral("model"), l.model},
                                  {QStringLiteral("company"), l.company},
                                  {QStringLiteral("unit"), l.unit},
                                  {QStringLiteral("depot"), l.depot},
                                  {QStringLiteral("quantity"), l.quantity},
                                  {QStringLiteral("inprice"), l.inprice},
                                  {QStringLiteral("sumtotal"), l.sumtotal},
                                  {QStringLiteral("client"), l.client.isEmpty() ? header.client.trimmed() : l.client},
                                  {QStringLiteral("stockid"), l.stockid},
                                  {QStringLiteral("address"), header.address},
                                  {QStringLiteral("telephone"), header.telephone},
                                  {QStringLiteral("noth"), header.noth},
                                  {QStringLiteral("banknumber"), header.banknumber},
                                  {QStringLiteral("bankname"), header.bankname},
                                  {QStringLiteral("remark1"), header.remark},
                                  {QStringLiteral("remark2"), inWords},
                                  {QStringLiteral("remark3"), header.preparer},
                                  {QStringLiteral("stotal"), stotal},
                                  {QStringLiteral("squantity"), squantity},
                                  {QStringLiteral("qrate"), header.qrate.trimmed()},
                                  {QStringLiteral("seid"), l.seid},
                                  {QStringLiteral("sequantity"), l.sequantity}};
    }
    try {
        // A new return passes an empty number, because the placeholder text in its number field
        // must not be taken for a stored number.
        const DraftStore::Saved stored = DraftStore(m_db, returnselldraftrows::draftTable())
                                             .save(header.isNew() ? QString() : header.returnsellid, rows, today);
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(missingText());
            return result;
        }
        result.outcome = DocumentOutcome::success(successText());
        result.returnsellid = stored.number;
        result.newNumber = stored.newNumber;
        // Filled after the store has returned, so a failed save gives the caller no lines to show
        // as saved.
        result.lines = saved;
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return result;
}

ReturnSellContent ReturnSellDraft::load(const QString &returnsellid)
{
    ReturnSellContent content;
    try {
        const QList<returnselldraftrows::Row> rows = returnselldraftrows::rowsOf(
            DraftStore(m_db, returnselldraftrows::draftTable()).find(returnsellid));
        // An unknown number is a refusal with its own text, kept apart from a database failure.
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(notFoundText());
            return content;
        }
        content.header = rows.first().header;
        for (const returnselldraftrows::Row &r : rows)
            content.lines << r.line;
        // Succeeds without a message, as loading a draft needs no confirmation text.
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return content;
}

QList<ReturnSellSummary> ReturnSellDraft::find(const QString &text)
{
    // Columns outside the GROUP BY need an aggregate. The header values are the same on all rows
    // of a return, so MIN simply yields that value; where the lines name different clients, it
    // picks the lowest in the database's text order.
    QString statement = QStringLiteral("SELECT returnsellid, MIN(sellid) AS sellid, MIN(client) AS client, "
                                       "MIN(returnselltime) AS returnselltime, MIN(taskman) AS taskman "
                                       "FROM returnsell");
    QVariantList values;
    if (!text.isEmpty()) {
        // The returns with a matching line, each listed once.
        const SqlDialect &d = m_db.dialect();
        // The text is matched in a subquery, so the outer grouping still sees all lines of a
        // matching return and not just the lines that matched.
        statement += QStringLiteral(" WHERE returnsellid IN (SELECT returnsellid FROM returnsell WHERE ")
                     + d.likeInsensitive(QStringLiteral("model"), QStringLiteral("?")) + QStringLiteral(" OR ")
                     + d.likeInsensitive(QStringLiteral("company"), QStringLiteral("?")) + QStringLiteral(" OR ")
                     + d.likeInsensitive(QStringLiteral("returnsellid"), QStringLiteral("?")) + QLatin1Char(')');
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        // One value for each of the three placeholders above; another searched column needs
        // another value here.
        values << pattern << pattern << pattern;
    }
    statement += QStringLiteral(" GROUP BY returnsellid ORDER BY returnsellid");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<ReturnSellSummary> returns;
    while (q.next()) {
        ReturnSellSummary s;
        s.returnsellid = q.value(QStringLiteral("returnsellid")).toString().trimmed();
        s.sellid = q.value(QStringLiteral("sellid")).toString().trimmed();
        s.client = q.value(QStringLiteral("client")).toString().trimmed();
        // The column is read as text and parsed, so a date that cannot be read does not keep the
        // return out of the list.
        s.returnselltime = gridcells::parseDate(q.value(QStringLiteral("returnselltime")).toString());
        s.taskman = q.value(QStringLiteral("taskman")).toString().trimmed();
        returns << s;
    }
    return returns;
}

// The outcome rests on whether the store throws a DbError; nothing else is looked at.
DocumentOutcome ReturnSellDraft::remove(const QString &returnsellid)
{
    try {
        DraftStore(m_db, returnselldraftrows::draftTable()).remove(returnsellid);
        return DocumentOutcome::success(removedText());
    } catch (const DbError &e) {
        return DocumentOutcome::failure(removeFailedText(), e);
    }
}
