/*
 * Checks, saves, loads, lists and deletes loan drafts, with DraftStore doing the row work for all
 * but the list. A save runs the static checks again, rounds the prices, repeats the header on each
 * row and hands the rows over together with the number. Loading reverses this by taking the header
 * from the first row. Save, load and remove turn a DbError into a failed outcome, so callers look
 * at the outcome before they use the other fields.
 */
#include "LoanDraft.h"

#include "ConversionText.h"
#include "Database.h"
#include "DocumentTotals.h"
#include "GridCells.h"
#include "NumberFormat.h"
#include "Sql.h"
#include "StockDocumentTables.h"

LoanDraft::LoanDraft(Database &db)
    : m_db(db)
{
}

// The first failed check decides the message: header, then empty list, then the lines in order,
// then the total, then the date. Client and taskman are trimmed here, but model and brand are not,
// since LoanLine::fromCells has trimmed them already. A quantity or price of 0 passes.
DocumentOutcome LoanDraft::refusal(const LoanHeader &header, const QList<LoanLine> &lines)
{
    if (header.client.trimmed().isEmpty() || header.taskman.trimmed().isEmpty())
        return DocumentOutcome::refusal(stockdoc::incompleteText());
    if (lines.isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
    for (const LoanLine &line : lines) {
        if (line.model.isEmpty() || line.company.isEmpty()) {
            DocumentOutcome plain = DocumentOutcome::refusal(QStringLiteral("请把信息填写完整,才能进行保存。"));
            // This message is given without a title, unlike the other refusals here.
            plain.title.clear();
            return plain;
        }
        if (line.quantity < 0 || line.price < 0)
            return DocumentOutcome::refusal(negativeValueText());
    }
    // The sum needs its own check, because lines that each fit can add up to more than the
    // squantity column holds.
    DocumentTotals totals;
    for (const LoanLine &line : lines)
        totals.addLine(line.quantity);
    if (const DocumentOutcome checked = totals.check(); !checked.ok)
        return checked;
    if (!gridcells::parseDate(header.loantime).isValid())
        return DocumentOutcome::badInput(stockdoc::failureText(), conversion::notADate(header.loantime));
    return {true, {}};
}

// Checks again even if the caller has asked refusal() before, since the date is parsed and the sum
// stored below on the strength of it. After a failure in the database part, lines is already
// filled but loanid is empty.
LoanDraftSaveResult LoanDraft::save(const LoanHeader &header, const QList<LoanLine> &lines, const QDate &today)
{
    LoanDraftSaveResult result;
    result.outcome = refusal(header, lines);
    if (!result.outcome.ok)
        return result;
    qint64 squantity = 0;
    // Taken by copy so that the price can be rounded: 12.346 is stored as 12.35, and the grid gets
    // the same value back through result.lines.
    for (LoanLine line : lines) {
        line.price = numfmt::roundTo(line.price, 2);
        result.lines << line;
        squantity += line.quantity; // within the column: refusal() checked it
    }
    try {
        const QString loantime = sql::dateText(gridcells::parseDate(header.loantime));
        QList<sql::ColumnValues> rows;
        // Every row carries the whole loan's total: lines of 3 and 4 both get squantity 7. The
        // loan number and line number are not among these values; the number goes to the store
        // separately.
        for (const LoanLine &l : result.lines)
            rows << sql::ColumnValues{{QStringLiteral("client"), header.client.trimmed()},
                                      {QStringLiteral("taskman"), header.taskman.trimmed()},
                                      {QStringLiteral("loantime"), loantime},
                                      {QStringLiteral("model"), l.model},
                                      {QStringLiteral("company"), l.company},
                                      {QStringLiteral("price"), l.price},
                                      {QStringLiteral("quantity"), l.quantity},
                                      {QStringLiteral("returntime"), l.returntime},
                                      {QStringLiteral("remark"), l.remark},
                                      {QStringLiteral("stockid"), l.stockid},
                                      {QStringLiteral("squantity"), squantity},
                                      {QStringLiteral("depot"), l.depot},
                                      {QStringLiteral("stid"), l.stid}};
        // The "新增单据" placeholder must not reach the store as if it were a number, so a new loan
        // passes an empty string and learns its number from stored.number.
        const DraftStore::Saved stored = DraftStore(m_db, loandraftrows::draftTable())
                                             .save(stockdoc::isNew(header.loanid) ? QString() : header.loanid,
                                                   rows, today);
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(stockdoc::notFoundText());
            return result;
        }
        result.loanid = stored.number;
        result.outcome = DocumentOutcome::success(stockdoc::successText());
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(stockdoc::failureText(), e);
    }
    return result;
}

LoanDraftContent LoanDraft::load(const QString &loanid)
{
    LoanDraftContent content;
    try {
        const QList<loandraftrows::Row> rows =
            loandraftrows::rowsOf(DraftStore(m_db, loandraftrows::draftTable()).find(loanid));
        // Has to come before first(), which needs a non-empty list.
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(stockdoc::notFoundText());
            return content;
        }
        content.header = rows.first().header;
        for (const loandraftrows::Row &r : rows)
            content.lines << r.line;
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(stockdoc::failureText(), e);
    }
    return content;
}

// A database error is not caught here and reaches the caller.
QList<LoanDraftSummary> LoanDraft::find(const QString &text)
{
    // Sums quantity rather than the stored squantity, which is repeated on each row: for lines of
    // 3 and 4 that sum would be 14 instead of 7.
    QString statement = QStringLiteral("SELECT loanid, client, loantime, taskman, SUM(quantity) AS squantity FROM loantable");
    QVariantList values;
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        QStringList matches;
        // Each column adds one placeholder and one value, so the two lists stay equal in length
        // and order. The column names are fixed here, while the search text is only ever bound as
        // a value.
        for (const char *column : {"model", "company", "loanid", "client"}) {
            matches << d.likeInsensitive(QLatin1String(column), QStringLiteral("?"));
            values << QLatin1Char('%') + text + QLatin1Char('%');
        }
        // The loans with a matching line, each with the sum of all its lines.
        statement += QStringLiteral(" WHERE loanid IN (SELECT loanid FROM loantable WHERE ")
                     + matches.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // Grouping by the header columns gives one entry per loan as long as all its rows carry the
    // same header, which save() ensures by writing it from one LoanHeader.
    statement += QStringLiteral(" GROUP BY loanid, client, loantime, taskman ORDER BY loanid");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<LoanDraftSummary> loans;
    while (q.next()) {
        LoanDraftSummary s;
        s.loanid = q.value(QStringLiteral("loanid")).toString().trimmed();
        s.client = q.value(QStringLiteral("client")).toString().trimmed();
        s.loantime = q.value(QStringLiteral("loantime")).toDate();
        s.taskman = q.value(QStringLiteral("taskman")).toString().trimmed();
        s.squantity = q.value(QStringLiteral("squantity")).toLongLong();
        loans << s;
    }
    return loans;
}

DocumentOutcome LoanDraft::remove(const QString &loanid)
{
    const StockDocumentTable &table = stockdoc::loanTable();
    try {
        // A count of 0 means that no draft had this number, for instance because it was deleted or
        // posted meanwhile.
        if (DraftStore(m_db, loandraftrows::draftTable()).remove(loanid) == 0)
            return DocumentOutcome::refusal(table.removeFailedText);
        return DocumentOutcome::success(table.removedText);
    } catch (const DbError &e) {
        return DocumentOutcome::failure(table.removeFailedText, e);
    }
}
