/*
 * Takes a purchase return from the window to its draft rows and back. A save runs refusal() first,
 * then rounds the lines, sums them and hands one row per line to a DraftStore, which also answers
 * load() and remove(); find() queries returntable directly. Refusals and database errors travel in
 * a DocumentOutcome, except in find(), which has no catch of its own and lets a DbError reach its
 * caller. The objects share nothing but the database reference, so the calls need no particular
 * order.
 */
#include "PurchaseReturnDraft.h"

#include "ConversionText.h"
#include "Database.h"
#include "DocumentTotals.h"
#include "GridCells.h"
#include "PurchaseReturnDraftRows.h"
#include "Sql.h"

// A number of blanks counts as new, as does the placeholder text with blanks around it. save()
// relies on this to choose between issuing a number and replacing the lines of an existing draft.
bool PurchaseReturnHeader::isNew() const
{
    const QString number = returnid.trimmed();
    return number.isEmpty() || number == newDocumentText();
}

PurchaseReturnDraft::PurchaseReturnDraft(Database &db)
    : m_db(db)
{
}

namespace {

// The sums of the lines as they will be saved.
DocumentTotals totalsOf(const QList<PurchaseReturnLine> &lines)
{
    DocumentTotals totals;
    // The total is rounded before it is added, not after, so the sum matches the stored rows. Two
    // lines of 10.004 are stored as 10.00 each and sum to 20.00, where rounding the raw sum of
    // 20.008 would give 20.01.
    for (const PurchaseReturnLine &line : lines)
        totals.addLine(line.quantity, line.rounded().total);
    return totals;
}

} // namespace

// The first check that fails decides the message, so the order of the checks is what the user
// sees. Nothing is read from the database here; the quantities already returned and purchased are
// those the lines carry.
DocumentOutcome PurchaseReturnDraft::refusal(const PurchaseReturnHeader &header, const QList<PurchaseReturnLine> &lines)
{
    if (lines.isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
    // Without a receipt number the posting could not find the receipt line, the lot or the
    // payable, since it looks up each of them by stockno.
    if (header.stockno.trimmed().isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写完整信息，然后在保存! "));
    for (const PurchaseReturnLine &line : lines) {
        if (line.supplier.trimmed().isEmpty() || line.model.trimmed().isEmpty() || line.company.trimmed().isEmpty()) {
            // This one message goes out without a title, so the title that came with the refusal
            // is cleared before it is returned.
            DocumentOutcome plain = DocumentOutcome::refusal(QStringLiteral("请把信息填写完整,才能进行保存。"));
            plain.title.clear();
            return plain;
        }
    }
    for (const PurchaseReturnLine &line : lines) {
        if (line.quantity < 0 || line.price < 0 || line.total < 0)
            return DocumentOutcome::refusal(negativeValueText());
    }
    // Each line is held against its own receipt figures. With 10 purchased and 4 returned before,
    // 6 passes and 7 is refused. Lines naming the same receipt line are not added up here; the
    // posting does that when it raises the returned quantity.
    for (const PurchaseReturnLine &line : lines) {
        if (line.quantity < 1 || !line.withinReturnable())
            return quantityRefusal();
    }
    if (const DocumentOutcome totals = totalsOf(lines).check(); !totals.ok)
        return totals;
    // save() parses the same text again without testing the result, so it depends on this check
    // having passed.
    if (!gridcells::parseDate(header.returntime).isValid())
        return DocumentOutcome::badInput(failureText(), conversion::notADate(header.returntime));
    return {true, {}};
}

// Runs refusal() again itself, so a caller that skipped the check before its question still cannot
// store a refused return. On a refusal or failure the result carries the outcome alone, with an
// empty number and no lines.
PurchaseReturnSaveResult PurchaseReturnDraft::save(const PurchaseReturnHeader &header,
                                                   const QList<PurchaseReturnLine> &lines, const QDate &today)
{
    PurchaseReturnSaveResult result;
    result.outcome = refusal(header, lines);
    if (!result.outcome.ok)
        return result;

    // The sums are those of the amounts as saved, so the balance the posting
    // lowers never differs from the lines by a rounding cent.
    QList<PurchaseReturnLine> saved;
    // The rows are built from these rounded copies, and the same copies go back to the grid, so
    // what is shown after a save is what was stored.
    for (const PurchaseReturnLine &line : lines)
        saved << line.rounded();
    // The unrounded lines can be passed here because totalsOf() rounds each of them itself; the
    // sums agree with the copies in saved.
    const DocumentTotals totals = totalsOf(lines);
    const double stotal = totals.amount();
    const int squantity = int(totals.quantity());

    try {
        // The typed date is turned into a date and written out again, so the stored text does not
        // depend on how it was typed.
        const QString returntime = sql::dateText(gridcells::parseDate(header.returntime));
        QList<sql::ColumnValues> rows;
        // The header fields and both sums are the same in each row, while the supplier is the
        // line's own and not the header's. The return number is not among the values, because it
        // may not be issued until the store saves the rows.
        for (const PurchaseReturnLine &l : saved)
            rows << sql::ColumnValues{{QStringLiteral("returntime"), returntime},
                                      {QStringLiteral("stockno"), header.stockno.trimmed()},
                                      {QStringLiteral("supplier"), l.supplier},
                                      {QStringLiteral("model"), l.model},
                                      {QStringLiteral("company"), l.company},
                                      {QStringLiteral("unit"), l.unit},
                                      {QStringLiteral("quantity"), l.quantity},
                                      {QStringLiteral("price"), l.price},
                                      {QStringLiteral("pack"), l.pack},
                                      {QStringLiteral("depot"), l.depot},
                                      {QStringLiteral("total"), l.total},
                                      {QStringLiteral("taskman"), l.taskman},
                                      {QStringLiteral("squantity"), squantity},
                                      {QStringLiteral("stotal"), stotal},
                                      {QStringLiteral("remark"), header.remark},
                                      {QStringLiteral("restquantity"), l.restquantity},
                                      {QStringLiteral("stquantity"), l.stquantity},
                                      {QStringLiteral("stid"), l.stid}};
        // An empty number asks the store for a new one. A numbered return passes its own, and
        // found is false when no draft is left under it.
        const DraftStore::Saved stored = DraftStore(m_db, purchasereturnrows::draftTable())
                                             .save(header.isNew() ? QString() : header.returnid, rows, today);
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(notFoundText());
            return result;
        }
        // The number, the flag and the lines are filled in only once the store has succeeded, so a
        // DbError leaves them at their defaults.
        result.outcome = DocumentOutcome::success(successText());
        result.returnid = stored.number;
        result.newNumber = stored.newNumber;
        result.lines = saved;
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return result;
}

PurchaseReturnContent PurchaseReturnDraft::load(const QString &returnid)
{
    PurchaseReturnContent content;
    try {
        const QList<purchasereturnrows::Row> rows =
            purchasereturnrows::rowsOf(DraftStore(m_db, purchasereturnrows::draftTable()).find(returnid));
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(notFoundText());
            return content;
        }
        // The first row can stand for the whole return because save() writes the same header
        // values into each row; the supplier is the one exception, being taken from the line, so
        // here it is that of the first line.
        content.header = rows.first().header;
        for (const purchasereturnrows::Row &r : rows)
            content.lines << r.line;
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(failureText(), e);
    }
    return content;
}

QList<PurchaseReturnSummary> PurchaseReturnDraft::find(const QString &text)
{
    QString statement = QStringLiteral("SELECT returnid, returntime, stockno, supplier, taskman FROM returntable");
    QVariantList values;
    // An empty text leaves out the WHERE clause altogether, so no values are bound either.
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        statement += QStringLiteral(" WHERE ") + d.likeInsensitive(QStringLiteral("model"), QStringLiteral("?"))
                     + QStringLiteral(" OR ") + d.likeInsensitive(QStringLiteral("company"), QStringLiteral("?"))
                     + QStringLiteral(" OR ") + d.likeInsensitive(QStringLiteral("returnid"), QStringLiteral("?"));
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        // The pattern is bound three times, once for each placeholder above; a further column in
        // the search needs another value here.
        values << pattern << pattern << pattern;
    }
    // Grouping by the selected columns folds the lines of a return into one entry: three lines
    // with the same supplier and preparer give a single row.
    statement += QStringLiteral(" GROUP BY returnid, returntime, stockno, supplier, taskman ORDER BY returnid");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<PurchaseReturnSummary> found;
    while (q.next()) {
        PurchaseReturnSummary s;
        s.returnid = q.value(QStringLiteral("returnid")).toString().trimmed();
        s.returntime = q.value(QStringLiteral("returntime")).toDate();
        s.stockno = q.value(QStringLiteral("stockno")).toString().trimmed();
        s.supplier = q.value(QStringLiteral("supplier")).toString().trimmed();
        s.taskman = q.value(QStringLiteral("taskman")).toString().trimmed();
        found << s;
    }
    return found;
}

// The outcome rests on whether a DbError was thrown; the number of rows removed is not looked at.
DocumentOutcome PurchaseReturnDraft::remove(const QString &returnid)
{
    try {
        DraftStore(m_db, purchasereturnrows::draftTable()).remove(returnid);
        return DocumentOutcome::success(removedText());
    } catch (const DbError &e) {
        return DocumentOutcome::failure(removeFailedText(), e);
    }
}
