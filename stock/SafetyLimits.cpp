/*
 * Reads stock totals with their low and high limits from storage and writes edited limits back.
 * Limits travel as text, so that an empty cell can stand for a limit not set. A save first parses
 * all rows without touching the database, then sorts the changes and updates them in one
 * transaction, so one bad row or one missing total leaves storage as it was.
 */
#include "SafetyLimits.h"

#include "Database.h"
#include "Sql.h"
#include "TransactionRunner.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <optional>

namespace {

QString limitText(const QVariant &v)
{
    // Keeps a limit of 0, shown as "0", apart from one not set, shown empty.
    return v.isNull() ? QString() : QString::number(v.toInt());
}

// A typed limit: empty (not set), or a whole number, sign allowed.
struct Limit {
    bool valid = true;
    std::optional<int> value;
};

// "" gives a valid Limit without a value, " 12 " gives 12 and "-3" gives -3; "1.5" and numbers
// beyond the range of int are not valid.
Limit limitOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok)
        return {false, {}};
    return {true, value};
}

} // namespace

SafetyLimits::SafetyLimits(Database &db)
    : m_db(db)
{
}

QList<StockLimitRow> SafetyLimits::search(Search item, const QString &text)
{
    const QString pattern = QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
    // An empty text drops the LIKE test altogether, so rows whose column is NULL are listed too,
    // which the pattern "%%" would not match.
    const bool all = text.trimmed().isEmpty();
    QString condition;
    QVariantList values;
    switch (item) {
    case Search::Brand:
        if (!all) {
            condition = QStringLiteral("company LIKE ?");
            values << pattern;
        }
        break;
    case Search::Model:
        if (!all) {
            condition = QStringLiteral("model LIKE ?");
            values << pattern;
        }
        break;
    case Search::Unset:
        // A row with just one of its limits set is found by Unset and by Set alike. The text plays
        // no part here.
        condition = QStringLiteral("(lowquantity IS NULL OR highquantity IS NULL)");
        break;
    case Search::Set:
        condition = QStringLiteral("(lowquantity IS NOT NULL OR highquantity IS NOT NULL)");
        if (!all) {
            condition += QStringLiteral(" AND (model LIKE ? OR company LIKE ?)");
            values << pattern << pattern;
        }
        break;
    }
    QSqlQuery q = sql::exec(m_db,
                            QStringLiteral("SELECT model, company, unit, pack, depot, quantity, lowquantity, highquantity "
                                           "FROM storage")
                                + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition)
                                + QStringLiteral(" ORDER BY model, company, depot"),
                            values);
    QList<StockLimitRow> rows;
    while (q.next()) {
        // Hides the parameter of the same name: inside the loop, text reads a trimmed column.
        const auto text = [&q](const char *c) { return q.value(QLatin1String(c)).toString().trimmed(); };
        rows.append({{text("model"), text("company"), text("depot")},
                     text("unit"),
                     text("pack"),
                     q.value(QStringLiteral("quantity")).toInt(),
                     limitText(q.value(QStringLiteral("lowquantity"))),
                     limitText(q.value(QStringLiteral("highquantity")))});
    }
    return rows;
}

DocumentOutcome SafetyLimits::save(const QList<StockLimitRow> &rows, int *failedRow)
{
    if (failedRow)
        *failedRow = -1;
    struct Change {
        StockKey stock;
        std::optional<int> low;
        std::optional<int> high;
    };
    QList<Change> changes;
    for (int i = 0; i < rows.size(); ++i) {
        const auto low = limitOf(rows.at(i).low);
        const auto high = limitOf(rows.at(i).high);
        if (!low.valid || !high.valid) {
            if (failedRow)
                *failedRow = i;
            return DocumentOutcome::refusal(failedText());
        }
        // Rows with both limits empty have nothing to write and are left out, so their totals are
        // not looked up either, and the SET list below is never empty.
        if (low.value || high.value)
            changes.append({rows.at(i).stock, low.value, high.value});
    }
    // The totals in key order, as every posting locks them.
    std::stable_sort(changes.begin(), changes.end(), [](const Change &a, const Change &b) { return a.stock < b.stock; });
    try {
        return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> DocumentOutcome {
            for (const Change &c : changes) {
                QStringList assignments;
                QVariantList values;
                if (c.low) {
                    assignments << QStringLiteral("lowquantity = ?");
                    values << *c.low;
                }
                if (c.high) {
                    assignments << QStringLiteral("highquantity = ?");
                    values << *c.high;
                }
                // The key values go last, after the limits, to match the order of the
                // placeholders: two limits make five values, one makes four.
                values << c.stock.model << c.stock.company << c.stock.depot;
                const int changed = sql::execCount(m_db,
                                                   QStringLiteral("UPDATE storage SET ") + assignments.join(QStringLiteral(", "))
                                                       + QStringLiteral(" WHERE model = ? AND company = ? AND depot = ?"),
                                                   values);
                // Throwing skips the commit, so updates already made for earlier rows are undone
                // as well; failedRow stays -1 in this case.
                if (changed != 1)
                    throw DbError(QStringLiteral("stock total of %1 changed %2 rows").arg(c.stock.text()).arg(changed));
            }
            transaction.commit();
            return DocumentOutcome::success(savedText());
        });
    } catch (const DbError &e) {
        return DocumentOutcome::failure(failedText(), e);
    }
}
