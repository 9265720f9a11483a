/*
 * Checks, stores, reads, lists and deletes stocktaking drafts. Saving turns each line into a full
 * set of column values with the header repeated in it and leaves the writing to DraftStore;
 * loading does the reverse and takes the header back from the first row. Save, load and remove
 * catch DbError and report it in a DocumentOutcome, whereas find has no such catch, so its caller
 * must be ready for the exception.
 */
#include "InventoryDraft.h"

#include "ConversionText.h"
#include "Database.h"
#include "DocumentSteps.h"
#include "GridCells.h"
#include "Sql.h"
#include "StockDocumentTables.h"

InventoryDraft::InventoryDraft(Database &db)
    : m_db(db)
{
}

// The first problem found decides the answer: no lines, then a line without model or brand, then
// an unreadable date. Spaces alone count as missing. Quantities are not looked at here.
DocumentOutcome InventoryDraft::refusal(const InventoryHeader &header, const QList<InventoryLine> &lines)
{
    if (lines.isEmpty())
        return DocumentOutcome::refusal(docwindow::noLinesText());
    for (const InventoryLine &line : lines) {
        if (line.model.trimmed().isEmpty() || line.company.trimmed().isEmpty()) {
            DocumentOutcome plain = DocumentOutcome::refusal(QStringLiteral("请把信息填写完整,才能进行保存。"));
            plain.title.clear();
            return plain;
        }
    }
    if (!gridcells::parseDate(header.Inventime).isValid())
        return DocumentOutcome::badInput(stockdoc::failureText(), conversion::notADate(header.Inventime));
    return {true, {}};
}

InventoryDraftSaveResult InventoryDraft::save(const InventoryHeader &header, const QList<InventoryLine> &lines,
                                              const QDate &today)
{
    InventoryDraftSaveResult result;
    result.outcome = refusal(header, lines);
    if (!result.outcome.ok)
        return result;
    try {
        // refusal() has already parsed the same text with the same function, so the date is valid
        // at this point.
        const QString Inventime = sql::dateText(gridcells::parseDate(header.Inventime));
        QList<sql::ColumnValues> rows;
        for (InventoryLine l : lines) {
            // Trimmed in the copy itself, so the depot goes back to the grid as stored; class,
            // pack, unit and remark2 are trimmed just for the database.
            l.depot = l.depot.trimmed();
            rows << sql::ColumnValues{{QStringLiteral("Inventime"), Inventime},
                                      {QStringLiteral("model"), l.model},
                                      {QStringLiteral("company"), l.company},
                                      {QStringLiteral("quantity"), l.quantity},
                                      {QStringLiteral("depot"), l.depot},
                                      {QStringLiteral("class"), l.bearingClass.trimmed()},
                                      {QStringLiteral("pack"), l.pack.trimmed()},
                                      {QStringLiteral("unit"), l.unit.trimmed()},
                                      {QStringLiteral("remark1"), header.remark1.trimmed()},
                                      {QStringLiteral("remark2"), l.remark2.trimmed()},
                                      {QStringLiteral("remark3"), header.remark3.trimmed()}};
            result.lines << l;
        }
        // An empty number asks the store to issue one; any other must name an existing draft, or
        // stored.found is false and the save is refused.
        const QString number = stockdoc::isNew(header.Inventoryid) ? QString() : header.Inventoryid.trimmed();
        const DraftStore::Saved stored = DraftStore(m_db, inventoryrows::draftTable()).save(number, rows, today);
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(stockdoc::notFoundText());
            return result;
        }
        result.Inventoryid = stored.number;
        result.outcome = DocumentOutcome::success(stockdoc::successText());
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(stockdoc::failureText(), e);
    }
    return result;
}

InventoryDraftContent InventoryDraft::load(const QString &Inventoryid)
{
    InventoryDraftContent content;
    try {
        const QList<inventoryrows::Row> rows =
            inventoryrows::rowsOf(DraftStore(m_db, inventoryrows::draftTable()).find(Inventoryid.trimmed()));
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(stockdoc::notFoundText());
            return content;
        }
        // Any row would do, as a save writes the same header values to all lines; the check above
        // makes sure there is a first one.
        content.header = rows.first().header;
        for (const inventoryrows::Row &r : rows)
            content.lines << r.line;
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(stockdoc::failureText(), e);
    }
    return content;
}

// The filter works on lines before they are summed. If a draft has a line of 5 that matches the
// text and one of -2 that does not, squantity is 5 and not 3; a match on the number takes in all
// lines of the draft.
QList<InventoryDraftSummary> InventoryDraft::find(const QString &text)
{
    QString statement =
        QStringLiteral("SELECT Inventoryid, Inventime, SUM(quantity) AS squantity FROM Inventorytable");
    QVariantList values;
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        QStringList matches;
        for (const char *column : {"model", "company", "Inventoryid"}) {
            matches << d.likeInsensitive(QLatin1String(column), QStringLiteral("?"));
            // One value for each placeholder: the same text is bound three times, in step with the
            // three conditions.
            values << QLatin1Char('%') + text + QLatin1Char('%');
        }
        statement += QStringLiteral(" WHERE ") + matches.join(QStringLiteral(" OR "));
    }
    // Inventime is grouped too because it is selected without an aggregate; being equal on all
    // lines of a draft, it does not split the draft into several entries.
    statement += QStringLiteral(" GROUP BY Inventoryid, Inventime ORDER BY Inventoryid");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<InventoryDraftSummary> drafts;
    while (q.next()) {
        InventoryDraftSummary s;
        s.Inventoryid = q.value(QStringLiteral("Inventoryid")).toString().trimmed();
        s.Inventime = q.value(QStringLiteral("Inventime")).toDate();
        s.squantity = q.value(QStringLiteral("squantity")).toLongLong();
        drafts << s;
    }
    return drafts;
}

DocumentOutcome InventoryDraft::remove(const QString &Inventoryid)
{
    const StockDocumentTable &table = stockdoc::inventoryTable();
    try {
        // No deleted row means the draft was already gone, which is reported as a refusal and not
        // as success.
        if (DraftStore(m_db, inventoryrows::draftTable()).remove(Inventoryid.trimmed()) == 0)
            return DocumentOutcome::refusal(table.removeFailedText);
        return DocumentOutcome::success(table.removedText);
    } catch (const DbError &e) {
        return DocumentOutcome::failure(table.removeFailedText, e);
    }
}
