/*
 * Saves, loads, lists and removes drafts of loan returns. Storage goes through DraftStore with the
 * table description from returnloandraftrows, and only find writes its own SQL. A draft keeps the
 * lines as the user left them, but load replaces their lent and returned figures with those of the
 * posted loan. Database errors in save, load and remove come back as outcomes, whereas find has no
 * handler and lets them reach its caller.
 */
#include "ReturnLoanDraft.h"

#include "Database.h"
#include "PostedLoans.h"
#include "Sql.h"
#include "StockDocumentTables.h"

ReturnLoanDraft::ReturnLoanDraft(Database &db)
    : m_db(db)
{
}

// Needs no database, so it can be asked before a save. The tests run from header to lines, and the
// first one that fails decides the message.
DocumentOutcome ReturnLoanDraft::refusal(const ReturnLoanHeader &header, const QList<ReturnLoanLine> &lines)
{
    if (header.loanid.trimmed().isEmpty() || header.client.trimmed().isEmpty())
        return DocumentOutcome::refusal(stockdoc::incompleteText());
    if (lines.isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
    for (const ReturnLoanLine &line : lines) {
        if (line.model.isEmpty() || line.company.isEmpty()) {
            DocumentOutcome plain = DocumentOutcome::refusal(QStringLiteral("请把信息填写完整,才能进行保存。"));
            // This message goes out without the title that the other refusals keep.
            plain.title.clear();
            return plain;
        }
        // Zero passes: a line may stay in the draft with nothing to return.
        if (line.quantity < 0)
            return DocumentOutcome::refusal(negativeValueText());
    }
    return {true, {}};
}

ReturnLoanSaveResult ReturnLoanDraft::save(const ReturnLoanHeader &header, const QList<ReturnLoanLine> &lines,
                                           const QDate &today)
{
    ReturnLoanSaveResult result;
    result.outcome = refusal(header, lines);
    if (!result.outcome.ok)
        return result;
    try {
        // The header is repeated on each row. lent is not among the columns, which is why load has
        // to fetch it from the loan, and the alquantity stored here is just the figure known at
        // saving.
        QList<sql::ColumnValues> rows;
        for (const ReturnLoanLine &l : lines)
            rows << sql::ColumnValues{{QStringLiteral("loanid"), header.loanid.trimmed()},
                                      {QStringLiteral("client"), header.client.trimmed()},
                                      {QStringLiteral("model"), l.model},
                                      {QStringLiteral("company"), l.company},
                                      {QStringLiteral("quantity"), l.quantity},
                                      {QStringLiteral("remark"), l.remark},
                                      {QStringLiteral("rltime"), l.rltime},
                                      {QStringLiteral("taskman"), l.taskman},
                                      {QStringLiteral("stockid"), l.stockid},
                                      {QStringLiteral("depot"), l.depot},
                                      {QStringLiteral("stid"), l.stid},
                                      {QStringLiteral("alquantity"), l.alquantity},
                                      {QStringLiteral("loanmno"), l.loanmno}};
        // An empty number asks the store for a new draft, while an existing number is passed on so
        // that draft is saved again.
        const QString number = stockdoc::isNew(header.returnloanid) ? QString() : header.returnloanid;
        const DraftStore::Saved stored = DraftStore(m_db, returnloandraftrows::draftTable()).save(number, rows, today);
        // The draft to be saved again is not there. The result then carries no number.
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(stockdoc::notFoundText());
            return result;
        }
        // The caller needs this number to save the same draft again, as a new draft gets it only
        // here.
        result.returnloanid = stored.number;
        result.outcome = DocumentOutcome::success(stockdoc::successText());
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(stockdoc::failureText(), e);
    }
    return result;
}

ReturnLoanContent ReturnLoanDraft::load(const QString &returnloanid)
{
    ReturnLoanContent content;
    try {
        const QList<returnloandraftrows::Row> rows =
            returnloandraftrows::rowsOf(DraftStore(m_db, returnloandraftrows::draftTable()).find(returnloanid));
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(stockdoc::notFoundText());
            return content;
        }
        // rowsOf gave at least one row, so first() is valid, and its loanid is needed for the
        // lookup that follows.
        content.header = rows.first().header;
        // The loan lines as they stand now, so what the window shows as lent
        // and returned before is true even after other returns were posted.
        const QMap<int, PostedLoans::LineState> states = PostedLoans(m_db).lineStates(content.header.loanid);
        for (const returnloandraftrows::Row &r : rows) {
            ReturnLoanLine line = r.line;
            // A draft saved when nothing was returned holds alquantity 0. If another return of 2
            // has been posted since, the line is loaded with 2. A line whose key is not in the
            // ledger keeps the figures from the draft.
            if (states.contains(line.loanmno)) {
                line.lent = states.value(line.loanmno).quantity;
                line.alquantity = states.value(line.loanmno).alquantity;
            }
            content.lines << line;
        }
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(stockdoc::failureText(), e);
    }
    return content;
}

QList<ReturnLoanSummary> ReturnLoanDraft::find(const QString &text)
{
    QString statement = QStringLiteral("SELECT returnloanid, loanid, client, SUM(quantity) AS squantity FROM returnloan");
    QVariantList values;
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        QStringList matches;
        for (const char *column : {"model", "company", "returnloanid"}) {
            matches << d.likeInsensitive(QLatin1String(column), QStringLiteral("?"));
            values << QLatin1Char('%') + text + QLatin1Char('%');
        }
        // The match picks draft numbers in a subquery, so the outer sum still covers the whole
        // draft. With lines of 2 for one model and 3 for another, a search for the first model
        // shows 5, where a plain WHERE would show 2.
        statement += QStringLiteral(" WHERE returnloanid IN (SELECT returnloanid FROM returnloan WHERE ")
                     + matches.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // loanid and client are grouped as well because they are selected beside the sum. They are the
    // same on all lines of a draft that save wrote, so a draft gives one row.
    statement += QStringLiteral(" GROUP BY returnloanid, loanid, client ORDER BY returnloanid");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<ReturnLoanSummary> drafts;
    while (q.next())
        drafts << ReturnLoanSummary{q.value(QStringLiteral("returnloanid")).toString().trimmed(),
                                    q.value(QStringLiteral("loanid")).toString().trimmed(),
                                    q.value(QStringLiteral("client")).toString().trimmed(),
                                    q.value(QStringLiteral("squantity")).toLongLong()};
    return drafts;
}

DocumentOutcome ReturnLoanDraft::remove(const QString &returnloanid)
{
    const StockDocumentTable &table = stockdoc::returnLoanTable();
    try {
        // A count of 0 means there was no such draft. It is answered as a refusal with the same
        // text that a database error gets below.
        if (DraftStore(m_db, returnloandraftrows::draftTable()).remove(returnloanid) == 0)
            return DocumentOutcome::refusal(table.removeFailedText);
        return DocumentOutcome::success(table.removedText);
    } catch (const DbError &e) {
        return DocumentOutcome::failure(table.removeFailedText, e);
    }
}
