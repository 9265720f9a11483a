/*
 * Checks, saves, loads, lists and deletes purchase inquiries held as draft rows. save runs
 * refusal, turns each line into a full set of columns and hands them to DraftStore, while load
 * takes the opposite way through inquiryrows. find bypasses the store and queries inquiretable
 * with its own grouped statement. save, load and remove turn a DbError into a failure outcome, but
 * find has no handler, so its caller must expect one.
 */
#include "InquiryDraft.h"

#include "ConversionText.h"
#include "Database.h"
#include "GridCells.h"
#include "InquiryDraftRows.h"
#include "Sql.h"

// Surrounding blanks are ignored, so a number of only spaces counts as new, just like the
// placeholder text.
bool InquiryHeader::isNew() const
{
    const QString number = inquireid.trimmed();
    return number.isEmpty() || number == newInquiryText();
}

InquiryDraft::InquiryDraft(Database &db)
    : m_db(db)
{
}

DocumentOutcome InquiryDraft::refusal(const InquiryHeader &header, const QList<InquiryLine> &lines)
{
    // Trimmed before the test, so a supplier or inquireman of only spaces is refused as missing.
    if (header.supplier.trimmed().isEmpty() || header.inquireman.trimmed().isEmpty())
        return DocumentOutcome::refusal(incompleteText());
    if (lines.isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
    for (const InquiryLine &line : lines) {
        // Only negative quantities are refused; 0 passes and can be saved.
        if (line.quantity < 0)
            return DocumentOutcome::refusal(negativeValueText());
    }
    // save parses the same text again without a check of its own and relies on this one.
    if (!gridcells::parseDate(header.inquiretime).isValid())
        return DocumentOutcome::badInput(failureText(), conversion::notADate(header.inquiretime));
    return {true, {}};
}

InquirySaveResult InquiryDraft::save(const InquiryHeader &header, const QList<InquiryLine> &lines, const QDate &today)
{
    InquirySaveResult result;
    // The check is repeated inside save, so a caller that skipped it still cannot store an
    // incomplete inquiry.
    result.outcome = refusal(header, lines);
    if (!result.outcome.ok)
        return result;
    try {
        const QDate inquiretime = gridcells::parseDate(header.inquiretime);
        QList<sql::ColumnValues> rows;
        // The header columns are written into every line's row, which is what later lets load and
        // find take the header from any of them.
        for (const InquiryLine &line : lines)
            rows << draftColumns(header, inquiretime, line);
        // An empty number marks a new inquiry for the store, so the placeholder text never reaches
        // the table as a number. The number actually used comes back in stored.number.
        const DraftStore::Saved stored = DraftStore(m_db, inquiryrows::draftTable())
                                             .save(header.isNew() ? QString() : header.inquireid, rows, today);
        // The numbered draft no longer exists. The result then carries only the refusal, with
        // inquireid and lines left empty.
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(missingText());
            return result;
        }
        result.outcome = DocumentOutcome::success(successText());
        result.inquireid = stored.number;
        result.lines = lines;
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return result;
}

sql::ColumnValues InquiryDraft::draftColumns(const InquiryHeader &header, const QDate &inquiretime,
                                             const InquiryLine &line)
{
    // The inquiry number and the line number id are not among these columns, as they are the key
    // columns named in draftTable. remarks.value gives an empty string when the list is shorter
    // than three, where plain indexing would be out of range. The remarks keep their blanks, while
    // the other texts are trimmed.
    return {{QStringLiteral("supplier"), header.supplier.trimmed()},
            {QStringLiteral("inquiretime"), sql::dateText(inquiretime)},
            {QStringLiteral("model"), line.model.trimmed()},
            {QStringLiteral("company"), line.company.trimmed()},
            {QStringLiteral("quantity"), line.quantity},
            {QStringLiteral("pack"), line.pack.trimmed()},
            {QStringLiteral("unit"), line.unit.trimmed()},
            {QStringLiteral("remark"), line.remark},
            {QStringLiteral("inquireman"), header.inquireman.trimmed()},
            {QStringLiteral("taskman"), header.taskman.trimmed()},
            {QStringLiteral("telephone"), header.telephone.trimmed()},
            {QStringLiteral("fax"), header.fax.trimmed()},
            {QStringLiteral("address"), header.address.trimmed()},
            {QStringLiteral("remark1"), header.remarks.value(0)},
            {QStringLiteral("remark2"), header.remarks.value(1)},
            {QStringLiteral("remark3"), header.remarks.value(2)}};
}

InquiryContent InquiryDraft::load(const QString &inquireid)
{
    InquiryContent content;
    try {
        const QList<inquiryrows::Row> rows =
            inquiryrows::rowsOf(DraftStore(m_db, inquiryrows::draftTable()).find(inquireid));
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(notFoundText());
            return content;
        }
        // rows is known to be non-empty here, and each row repeats the same header, so the first
        // one is enough.
        content.header = rows.first().header;
        for (const inquiryrows::Row &r : rows)
            content.lines << r.line;
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return content;
}

// Grouping by number needs an aggregate for the other columns, and MAX returns the value the lines
// share. The filter sits in a subquery that only picks numbers, so a match on one line brings in
// the inquiry as a whole.
QList<InquirySummary> InquiryDraft::find(const QString &text)
{
    // One row per inquiry: the header is the same on every line.
    QString statement = QStringLiteral("SELECT inquireid, MAX(inquiretime) AS inquiretime, MAX(supplier) AS supplier, "
                                       "MAX(telephone) AS telephone, MAX(fax) AS fax, MAX(address) AS address, "
                                       "MAX(inquireman) AS inquireman, MAX(taskman) AS taskman FROM inquiretable");
    QVariantList values;
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        const QString p = QStringLiteral("?");
        statement += QStringLiteral(" WHERE inquireid IN (SELECT inquireid FROM inquiretable WHERE ")
                     + d.likeInsensitive(QStringLiteral("model"), p) + QStringLiteral(" OR ")
                     + d.likeInsensitive(QStringLiteral("company"), p) + QStringLiteral(" OR ")
                     + d.likeInsensitive(QStringLiteral("inquireid"), p) + QStringLiteral(" OR ")
                     + d.likeInsensitive(QStringLiteral("supplier"), p) + QLatin1Char(')');
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        // One value for each of the four placeholders, in the order of the conditions. Adding a
        // searched column needs another pattern here.
        values << pattern << pattern << pattern << pattern;
    }
    statement += QStringLiteral(" GROUP BY inquireid ORDER BY inquireid");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<InquirySummary> found;
    while (q.next()) {
        const auto value = [&q](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
        InquirySummary s;
        s.inquireid = value("inquireid");
        // Read as text and then parsed, so a value that is no date gives an invalid QDate in the
        // summary.
        s.inquiretime = gridcells::parseDate(q.value(QStringLiteral("inquiretime")).toString());
        s.supplier = value("supplier");
        s.telephone = value("telephone");
        s.fax = value("fax");
        s.address = value("address");
        s.inquireman = value("inquireman");
        s.taskman = value("taskman");
        found << s;
    }
    return found;
}

DocumentOutcome InquiryDraft::remove(const QString &inquireid)
{
    try {
        // Success means that the store raised no DbError; whether any rows existed under the
        // number is not examined here.
        DraftStore(m_db, inquiryrows::draftTable()).remove(inquireid);
        return DocumentOutcome::success(removedText());
    } catch (const DbError &e) {
        return DocumentOutcome::failure(removeFailedText(), e);
    }
}
