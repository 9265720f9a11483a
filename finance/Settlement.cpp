/*
 * Settles typed amounts against open document lines in one transaction. refusal() checks a request
 * without touching the database, and execute() runs it again before it writes. Then the lines are
 * raised, the party's balance lowered, a number issued and the journal written, with the commit
 * last. An exception on the way skips the commit and comes back as a failed outcome without a
 * number.
 */
#include "Settlement.h"

#include "Database.h"
#include "DocumentNumber.h"
#include "NumberFormat.h"
#include "PartyBalances.h"
#include "RowInsert.h"
#include "Sql.h"
#include "TransactionRunner.h"

#include <algorithm>
#include <cmath>

namespace {

// A line that no longer holds the amounts it was loaded with.
class LineChanged : public DbError
{
public:
    using DbError::DbError;
};

} // namespace

Settlement::Settlement(Database &db, const SettlementSide &side)
    : m_db(db)
    , m_side(side)
{
}

// Rounds rather than truncates, since a product can fall just short: 0.29 * 100.0 gives
// 28.999999999999996, which must become 29 and not 28.
qint64 Settlement::cents(double amount)
{
    return qint64(std::llround(amount * 100.0));
}

std::optional<double> Settlement::amountOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// With total 100.00 and 40.00 already settled, 6000 cents are open: 60.00 passes and 60.01 is
// refused. 0.004 rounds to 0 cents and is refused too. A blank text passes, as it means the line
// is not settled now.
bool Settlement::amountAcceptable(const OpenLine &line, const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<double> amount = amountOf(text);
    return amount && cents(*amount) > 0 && cents(*amount) <= cents(line.total) - cents(line.already);
}

// With total 100.00 and 40.00 already settled, an amount of 60.00 reaches 10000 cents and gets the
// mark; 59.99 reaches 9999 and does not.
QString Settlement::markFor(const OpenLine &line, double amount)
{
    // Stored as an empty text, never NULL.
    return cents(line.already) + cents(amount) >= cents(line.total) ? settledMark() : QStringLiteral("");
}

// The payment method is checked first, then the amounts, then whether anything is left to settle.
// *badLine is reset at the start, so it holds an index only when an amount was the reason.
DocumentOutcome Settlement::refusal(const SettlementRequest &request, int *badLine)
{
    if (badLine)
        *badLine = -1;
    if (request.method.trimmed().isEmpty())
        return DocumentOutcome::refusal(methodMissingText());
    bool anyAmount = false;
    for (int i = 0; i < request.lines.size(); ++i) {
        const SettlementLine &l = request.lines.at(i);
        if (!amountAcceptable(l.line, l.amountText)) {
            if (badLine)
                *badLine = i;
            return DocumentOutcome::refusal(amountText());
        }
        anyAmount = anyAmount || !l.amountText.trimmed().isEmpty();
    }
    // A receipt without an amount would only use up a number.
    if (!anyAmount || request.party.trimmed().isEmpty())
        return DocumentOutcome::refusal(noLinesText());
    return {true, {}};
}

SettlementResult Settlement::execute(const SettlementRequest &request)
{
    const DocumentOutcome refused = refusal(request);
    if (!refused.ok)
        return {refused, {}};
    // Blank lines are dropped here. As refusal() has passed, the remaining texts hold a number,
    // which is what allows amountOf() to be dereferenced below.
    QList<const SettlementLine *> settled;
    for (const SettlementLine &l : request.lines) {
        if (!l.amountText.trimmed().isEmpty())
            settled << &l;
    }
    // In key order, so two settlements of one document lock its lines alike.
    QList<const SettlementLine *> byKey = settled;
    std::sort(byKey.begin(), byKey.end(), [](const SettlementLine *a, const SettlementLine *b) {
        return std::pair(a->line.docNo, a->line.lineNo) < std::pair(b->line.docNo, b->line.lineNo);
    });
    try {
        return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> SettlementResult {
            double sum = 0;
            for (const SettlementLine *l : byKey) {
                const double amount = numfmt::roundTo(*amountOf(l->amountText), 2);
                settleLine(request, *l, amount);
                sum += amount;
            }
            // The amounts are rounded one by one, yet their binary sum can still drift (0.1 + 0.2
            // gives 0.30000000000000004), so it is rounded again.
            PartyBalances(m_db, m_side.party).lower(request.party.trimmed(), numfmt::roundTo(sum, 2));
            const QString number = DocumentNumber(m_db, m_side.counterTable, m_side.counterTable, m_side.prefix)
                                       .issue(request.day);
            // Journal rows follow the order of the request, not the lock order used for the
            // updates.
            for (const SettlementLine *l : settled)
                writeJournalRow(request, number, *l, numfmt::roundTo(*amountOf(l->amountText), 2));
            transaction.commit();
            return {DocumentOutcome::success(successText()), number};
        });
    } catch (const LineChanged &e) {
        DocumentOutcome outcome = DocumentOutcome::failure(failureText(), e.text());
        outcome.cause = linesChangedCause();
        return {outcome, {}};
    } catch (const DbError &e) {
        return {DocumentOutcome::failure(failureText(), e), {}};
    }
}

// Checks and updates in one statement, so no other change can slip in between. If the line was
// loaded with 40.00 settled and now holds 60.00, the difference of 20 fails the condition, no row
// changes and the exception ends the transaction.
void Settlement::settleLine(const SettlementRequest &request, const SettlementLine &l, double amount)
{
    const SettlementSide &s = m_side;
    const QString owed = s.lowersOwed ? QStringLiteral(", owetotal = owetotal - ?") : QString();
    // Bound by position: the amount, once more when owetotal is lowered, then the keys and the
    // loaded amounts in the order of the WHERE clause.
    QVariantList values{amount};
    if (s.lowersOwed)
        values << amount;
    values << l.line.docNo << l.line.lineNo << request.party.trimmed() << l.line.total << l.line.already;
    // Half a cent either way is the same amount; anything else means the
    // line changed since it was loaded.
    const int changed = sql::execCount(
        m_db,
        QStringLiteral("UPDATE %1 SET alreadytotal = alreadytotal + ?%2 WHERE %3 = ? AND %4 = ? AND %5 = ? "
                       "AND ABS(total - ?) < 0.005 AND ABS(alreadytotal - ?) < 0.005")
            .arg(s.lineTable, owed, s.docColumn, s.lineColumn, s.partyColumn),
        values);
    if (changed != 1)
        throw LineChanged(QStringLiteral("%1 %2/%3 changed since it was loaded (%4 rows)")
                          .arg(s.lineTable, l.line.docNo)
                          .arg(l.line.lineNo)
                          .arg(changed));
}

// Records the line as it stood before this settlement: alreadytotal is the loaded value and
// ontotal the amount settled now. For 40.00 of 100.00 already settled and 60.00 now, the row holds
// 40.00, 60.00 and the mark.
void Settlement::writeJournalRow(const SettlementRequest &request, const QString &number, const SettlementLine &l,
                                 double amount)
{
    const SettlementSide &s = m_side;
    sql::ColumnValues row{{s.journalNumber, number},
                          {s.partyColumn, request.party.trimmed()},
                          {s.journalMethod, request.method.trimmed()},
                          {s.docColumn, l.line.docNo},
                          {s.dateColumn, sql::dateText(l.line.date)},
                          {QStringLiteral("total"), l.line.total},
                          {QStringLiteral("ontotal"), amount},
                          {QStringLiteral("alreadytotal"), l.line.already},
                          {QStringLiteral("yesno"), markFor(l.line, amount)},
                          {QStringLiteral("quantity"), l.line.quantity},
                          {QStringLiteral("taskman"), request.user},
                          {s.journalDay, sql::dateText(request.day)},
                          {s.lineColumn, l.line.lineNo}};
    if (s.hasProfit)
        row.append({QStringLiteral("selltotal"), l.line.profit});
    sql::insertRow(m_db, s.journalTable, row);
}
