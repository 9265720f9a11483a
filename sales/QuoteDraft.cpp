/*
 * Checks, saves, loads, lists and deletes quotation drafts, leaving numbering and row replacement
 * to DraftStore. A save first passes through the static refusal check, then flattens header and
 * lines into one row per line; load reverses this by taking the header from the first row. Save,
 * load and remove turn a DbError into an outcome with a message, while find lets it reach the
 * caller. Amounts are worked out again from price and quantity on the way in, so a total held in a
 * passed line has no effect.
 */
#include "QuoteDraft.h"

#include "ConversionText.h"
#include "Database.h"
#include "DocumentTotals.h"
#include "DraftStore.h"
#include "GridCells.h"
#include "QuoteDraftRows.h"
#include "Sql.h"

// A number of nothing but spaces counts as new too, as does the placeholder text the window shows.
bool QuoteHeader::isNew() const
{
    const QString number = quoteid.trimmed();
    return number.isEmpty() || number == newDocumentText();
}

QuoteDraft::QuoteDraft(Database &db)
    : m_db(db)
{
}

// Tests run from the missing header fields to the date, and the first that fails decides the
// message. It needs no database, so it can be called before the user is asked to confirm.
DocumentOutcome QuoteDraft::refusal(const QuoteHeader &header, const QList<QuoteLine> &lines)
{
    if (header.client.trimmed().isEmpty() || header.quoteman.trimmed().isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写完整信息，然后在保存! "));
    if (lines.isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
    for (const QuoteLine &line : lines) {
        if (line.model.trimmed().isEmpty() || line.company.trimmed().isEmpty()) {
            DocumentOutcome plain = DocumentOutcome::refusal(QStringLiteral("请把信息填写完整,才能进行保存。"));
            // This message is shown without the title the other refusals keep.
            plain.title.clear();
            return plain;
        }
        // Zero passes: a line with quantity 0 or price 0 can be saved.
        if (line.quantity < 0 || line.price < 0)
            return DocumentOutcome::refusal(negativeValueText());
    }
    // The sums are built from the same rounded amounts that save stores, so the check sees the
    // figures that will be written.
    DocumentTotals totals(2, DocumentTotals::Stored::None);
    for (const QuoteLine &line : lines)
        totals.addLine(line.quantity, quote::amountOf(line.price, line.quantity));
    if (const DocumentOutcome checked = totals.check(); !checked.ok)
        return checked;
    // The date comes last; save parses the same text again and relies on it being valid by then.
    if (!gridcells::parseDate(header.quotetime).isValid())
        return DocumentOutcome::badInput(failureText(), conversion::notADate(header.quotetime));
    return {true, {}};
}

// Repeats the refusal check itself, so a caller that skipped it cannot store an incomplete
// quotation. Number and lines of the result are filled on success alone; after a refusal or a
// database failure they must not be used.
QuoteDraftSaveResult QuoteDraft::save(const QuoteHeader &header, const QList<QuoteLine> &lines, const QDate &today)
{
    QuoteDraftSaveResult result;
    result.outcome = refusal(header, lines);
    if (!result.outcome.ok)
        return result;
    try {
        const QString quotetime = sql::dateText(gridcells::parseDate(header.quotetime));
        // The rows carry neither quoteid nor mno; the number is passed to the store as a separate
        // argument. Header values repeat on every row, which lets load take them from any one of
        // them.
        QList<sql::ColumnValues> rows;
        for (const QuoteLine &line : lines) {
            rows << sql::ColumnValues{{QStringLiteral("client"), header.client.trimmed()},
                                      {QStringLiteral("address"), header.address},
                                      {QStringLiteral("telephone"), header.telephone},
                                      {QStringLiteral("fax"), header.fax},
                                      {QStringLiteral("taskman"), header.taskman.trimmed()},
                                      {QStringLiteral("quotetime"), quotetime},
                                      {QStringLiteral("quoteman"), header.quoteman.trimmed()},
                                      {QStringLiteral("model"), line.model.trimmed()},
                                      {QStringLiteral("company"), line.company.trimmed()},
                                      {QStringLiteral("unit"), line.unit},
                                      {QStringLiteral("quantity"), line.quantity},
                                      {QStringLiteral("price"), line.price},
                                      {QStringLiteral("total"), quote::amountOf(line.price, line.quantity)},
                                      {QStringLiteral("pack"), line.pack},
                                      {QStringLiteral("remark"), line.remark},
                                      {QStringLiteral("remark1"), header.remark1},
                                      {QStringLiteral("remark2"), header.remark2},
                                      {QStringLiteral("remark3"), header.remark3}};
        }
        // The placeholder text must not reach the store as if it were a number, so a new quotation
        // passes an empty string.
        const DraftStore::Saved stored = DraftStore(m_db, quotedraftrows::draftTable())
                                             .save(header.isNew() ? QString() : header.quoteid, rows, today);
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(missingText());
            return result;
        }
        result.outcome = DocumentOutcome::success(successText());
        result.quoteid = stored.number;
        result.newNumber = stored.newNumber;
        // Each line is a copy, so the caller's list stays as it was. The total is set to what was
        // stored: 3 at 1.25 gives 3.75.
        for (QuoteLine line : lines) {
            line.total = quote::amountOf(line.price, line.quantity);
            result.lines << line;
        }
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return result;
}

// A number without rows is a refusal, not a failure, and leaves header and lines empty.
QuoteDraftContent QuoteDraft::load(const QString &quoteid)
{
    QuoteDraftContent content;
    try {
        const QList<quotedraftrows::Row> rows =
            quotedraftrows::rowsOf(DraftStore(m_db, quotedraftrows::draftTable()).find(quoteid));
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(notFoundText());
            return content;
        }
        // Save writes the same header on every row, so the first one is enough; the emptiness test
        // above makes first() valid.
        content.header = rows.first().header;
        for (const quotedraftrows::Row &r : rows)
            content.lines << r.line;
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(QStringLiteral("执行操作失败! "), e);
    }
    return content;
}

QList<QuoteHeader> QuoteDraft::find(const QString &text)
{
    // The header is on every line; the first line stands for the quotation.
    QString statement = QStringLiteral("SELECT quoteid, client, quoteman, address, telephone, fax, taskman, quotetime, "
                                       "remark1, remark2, remark3 FROM quotetable WHERE mno = 1");
    QVariantList values;
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        statement += QStringLiteral(" AND quoteid IN (SELECT quoteid FROM quotetable WHERE ");
        QStringList matches;
        // Each pass adds one placeholder and one value, which keeps the two lists equal in length.
        // The text is bound, not pasted into the statement: "ab" is bound four times as "%ab%".
        for (const char *column : {"model", "company", "quoteid", "client"}) {
            matches << d.likeInsensitive(QLatin1String(column), QStringLiteral("?"));
            values << QLatin1Char('%') + text + QLatin1Char('%');
        }
        // The bracket holds the OR terms inside the subselect, away from the mno condition.
        statement += matches.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    statement += QStringLiteral(" ORDER BY quoteid");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<QuoteHeader> found;
    while (q.next()) {
        const auto value = [&q](const char *column) { return q.value(QLatin1String(column)).toString(); };
        QuoteHeader h;
        h.quoteid = value("quoteid").trimmed();
        h.client = value("client").trimmed();
        h.quoteman = value("quoteman").trimmed();
        h.address = value("address");
        h.telephone = value("telephone");
        h.fax = value("fax");
        h.taskman = value("taskman").trimmed();
        h.quotetime = sql::dateText(q.value(QStringLiteral("quotetime")).toDate());
        h.remark1 = value("remark1");
        h.remark2 = value("remark2");
        h.remark3 = value("remark3");
        found << h;
    }
    return found;
}

DocumentOutcome QuoteDraft::remove(const QString &quoteid)
{
    try {
        // Success means that the store returned without a DbError.
        DraftStore(m_db, quotedraftrows::draftTable()).remove(quoteid);
        return DocumentOutcome::success(removedText());
    } catch (const DbError &e) {
        return DocumentOutcome::failure(removeFailedText(), e);
    }
}
