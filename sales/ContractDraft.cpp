/*
 * Checks, saves, loads, searches and deletes contract drafts, which are stored as one row per line
 * with the header and terms repeated on each. Saving runs the refusal checks first and writes only
 * when they pass; the draft store then supplies the number. Loading reverses this, taking the
 * header from the first row and a line from every row. Save, load and remove turn a DbError into
 * an outcome, while find has no handler and lets it reach the caller.
 */
#include "ContractDraft.h"

#include "ContractDraftRows.h"
#include "ConversionText.h"
#include "Database.h"
#include "DocumentTotals.h"
#include "DraftStore.h"
#include "GridCells.h"
#include "MoneyToCapitals.h"
#include "Sql.h"

// Fills in only the date of signing. It is kept as text and parsed again on saving, so the text
// made here must be one that gridcells::parseDate accepts.
ContractTerms ContractTerms::signedOn(const QDate &day)
{
    ContractTerms terms;
    terms.Contime = sql::dateText(day);
    return terms;
}

// Blank text and the placeholder shown for a new document both count as no number; save then
// passes an empty number to the store.
bool ContractHeader::isNew() const
{
    const QString number = contractid.trimmed();
    return number.isEmpty() || number == newDocumentText();
}

ContractDraft::ContractDraft(Database &db)
    : m_db(db)
{
}

namespace {

// The same outcome with its title cleared, as in the two helpers below.
DocumentOutcome plainRefusal(const QString &text)
{
    DocumentOutcome plain = DocumentOutcome::refusal(text);
    plain.title.clear();
    return plain;
}

// A date that does not convert fails the save as any other failure does.
DocumentOutcome plainFailure(const QString &sentence)
{
    DocumentOutcome plain = DocumentOutcome::badInput(ContractDraft::failureText(), sentence);
    plain.title.clear();
    return plain;
}

DocumentOutcome plainSuccess(const QString &text)
{
    DocumentOutcome plain = DocumentOutcome::success(text);
    plain.title.clear();
    return plain;
}

// A date column's value: the date, or NULL for none.
QVariant dateValue(const QDate &date)
{
    // The null is a typed null string because dates are bound as text; an empty string would be
    // stored as a value instead of NULL.
    return date.isValid() ? QVariant(sql::dateText(date)) : QVariant(QMetaType::fromType<QString>());
}

} // namespace

// The checks run in a fixed order and the first that fails decides the message: header, presence
// of lines, each line, totals, then dates.
DocumentOutcome ContractDraft::refusal(const ContractHeader &header, const QList<ContractLine> &lines)
{
    // Text of spaces only counts as empty, in line with save, which stores these three fields
    // trimmed.
    if (header.client.trimmed().isEmpty() || header.type.trimmed().isEmpty() || header.coin.trimmed().isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写完整信息，然后在保存! "));
    if (lines.isEmpty())
        return DocumentOutcome::refusal(QStringLiteral("请填写信息，然后在保存! "));
    for (const ContractLine &line : lines) {
        if (line.model.trimmed().isEmpty() || line.company.trimmed().isEmpty())
            return plainRefusal(QStringLiteral("请把信息填写完整,才能进行保存。"));
        // Zero passes for both quantity and price; only negative values are refused.
        if (line.quantity < 0 || line.price < 0)
            return DocumentOutcome::refusal(negativeValueText());
    }
    // The contract keeps its total in words only, from the amounts' sum.
    DocumentTotals totals(2, DocumentTotals::Stored::Amount);
    // Takes each line's total as given; it is not recomputed from quantity and price.
    for (const ContractLine &line : lines)
        totals.addLine(line.quantity, line.total);
    if (const DocumentOutcome checked = totals.check(); !checked.ok)
        return checked;
    // There is no exemption for empty text here, unlike the date of signing below.
    if (!gridcells::parseDate(header.ontime).isValid())
        return plainFailure(conversion::notADate(header.ontime));
    // A date of signing left empty is none; any other text must be a date.
    const QString &signedOn = header.terms.Contime;
    if (!signedOn.trimmed().isEmpty() && !gridcells::parseDate(signedOn).isValid())
        return plainFailure(conversion::notADate(signedOn));
    return {true, {}};
}

ContractDraftSaveResult ContractDraft::save(const ContractHeader &header, const QList<ContractLine> &lines,
                                            const QDate &today)
{
    ContractDraftSaveResult result;
    result.outcome = refusal(header, lines);
    if (!result.outcome.ok)
        return result;
    // Adds up the same line totals that were checked above: 100.50 and 200 give 300.50, which goes
    // into words. The rows get no numeric sum, only this text, the same on every row.
    double sum = 0;
    for (const ContractLine &line : lines)
        sum += line.total;
    result.Dtotal = MoneyToCapitals(sum);
    const ContractTerms &t = header.terms;
    try {
        QList<sql::ColumnValues> rows;
        for (const ContractLine &line : lines) {
            sql::ColumnValues row{{QStringLiteral("client"), header.client.trimmed()},
                                  {QStringLiteral("type"), header.type.trimmed()},
                                  {QStringLiteral("coin"), header.coin.trimmed()},
                                  {QStringLiteral("address"), header.address},
                                  {QStringLiteral("postcode"), header.postcode},
                                  {QStringLiteral("bankname"), header.bankname},
                                  {QStringLiteral("banknumber"), header.banknumber},
                                  {QStringLiteral("noth"), header.noth},
                                  {QStringLiteral("telephone"), header.telephone},
                                  {QStringLiteral("fax"), header.fax},
                                  {QStringLiteral("model"), line.model.trimmed()},
                                  {QStringLiteral("company"), line.company.trimmed()},
                                  {QStringLiteral("quantity"), line.quantity},
                                  {QStringLiteral("price"), line.price},
                                  {QStringLiteral("total"), line.total},
                                  {QStringLiteral("unit"), line.unit},
                                  {QStringLiteral("endtime"), dateValue(line.endtime)},
                                  {QStringLiteral("ontime"), dateValue(gridcells::parseDate(header.ontime))}};
            // The table has ten fixed columns, so i = 0 fills remark1 and i = 9 fills remark10.
            // With fewer remarks, value(i) yields an empty default instead of reading past the
            // end; remarks beyond the tenth are not stored.
            for (int i = 0; i < 10; ++i)
                row << std::pair{QStringLiteral("remark%1").arg(i + 1), QVariant(t.remarks.value(i))};
            row << std::pair{QStringLiteral("ConAddress"), QVariant(t.ConAddress)}
                << std::pair{QStringLiteral("Contime"), dateValue(gridcells::parseDate(t.Contime))}
                << std::pair{QStringLiteral("sequenceid"), QVariant(t.sequenceid)}
                << std::pair{QStringLiteral("corp"), QVariant(t.corp)}
                << std::pair{QStringLiteral("corp2"), QVariant(t.corp2)}
                << std::pair{QStringLiteral("Dtotal"), QVariant(result.Dtotal)};
            rows << row;
        }
        const DraftStore::Saved stored = DraftStore(m_db, contractdraftrows::draftTable())
                                             .save(header.isNew() ? QString() : header.contractid, rows, today);
        // The store found no draft under the given number, so the user gets the missing text
        // instead of a success.
        if (!stored.found) {
            result.outcome = DocumentOutcome::refusal(missingText());
            return result;
        }
        // The number and lines are filled in only after the store has returned. On a refusal or
        // failure they stay unset although Dtotal may already hold text, so callers must look at
        // the outcome first.
        result.outcome = plainSuccess(successText());
        result.contractid = stored.number;
        result.newNumber = stored.newNumber;
        result.lines = lines;
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(failureText(), e);
        result.outcome.title.clear();
    }
    return result;
}

ContractDraftContent ContractDraft::load(const QString &contractid)
{
    ContractDraftContent content;
    try {
        const QList<contractdraftrows::Row> rows =
            contractdraftrows::rowsOf(DraftStore(m_db, contractdraftrows::draftTable()).find(contractid));
        if (rows.isEmpty()) {
            content.outcome = DocumentOutcome::refusal(notFoundText());
            return content;
        }
        // Any row would do for the header, since save writes it identically to each.
        content.header = rows.first().header;
        for (const contractdraftrows::Row &r : rows)
            content.lines << r.line;
        content.outcome = {true, {}};
    } catch (const DbError &e) {
        content.outcome = DocumentOutcome::failure(failureText(), e);
        content.outcome.title.clear();
    }
    return content;
}

QList<ContractDraftLine> ContractDraft::find(const QString &text)
{
    QString statement = QStringLiteral("SELECT contractid, client, mno, model, company, quantity, price, total, unit, "
                                       "endtime FROM contract");
    QVariantList values;
    // Without a search text the condition is left out and the lines of all drafts are returned.
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        // The OR needs no brackets while it is the whole condition; adding an AND would require
        // them.
        statement += QStringLiteral(" WHERE ") + d.likeInsensitive(QStringLiteral("model"), QStringLiteral("?"))
                     + QStringLiteral(" OR ") + d.likeInsensitive(QStringLiteral("company"), QStringLiteral("?"));
        // The text may stand anywhere in the column: 74 becomes %74% and matches a model A740. It
        // is bound twice, once for each placeholder.
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        values << pattern << pattern;
    }
    // Keeps the lines of one contract together and in their line order.
    statement += QStringLiteral(" ORDER BY contractid, mno");
    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<ContractDraftLine> found;
    while (q.next()) {
        ContractDraftLine row;
        row.contractid = q.value(QStringLiteral("contractid")).toString().trimmed();
        row.client = q.value(QStringLiteral("client")).toString().trimmed();
        row.line.model = q.value(QStringLiteral("model")).toString().trimmed();
        row.line.company = q.value(QStringLiteral("company")).toString().trimmed();
        row.line.quantity = q.value(QStringLiteral("quantity")).toInt();
        row.line.price = q.value(QStringLiteral("price")).toDouble();
        row.line.total = q.value(QStringLiteral("total")).toDouble();
        row.line.unit = q.value(QStringLiteral("unit")).toString();
        // A NULL date comes back as an invalid QDate, the same form that dateValue turns into NULL
        // on saving.
        row.line.endtime = q.value(QStringLiteral("endtime")).toDate();
        found << row;
    }
    return found;
}

DocumentOutcome ContractDraft::remove(const QString &contractid)
{
    try {
        // No result is looked at, so the outcome is ok unless a DbError is thrown. The failure
        // below keeps its title, unlike those of save and load.
        DraftStore(m_db, contractdraftrows::draftTable()).remove(contractid);
        return {true, {}};
    } catch (const DbError &e) {
        return DocumentOutcome::failure(removeFailedText(), e);
    }
}
