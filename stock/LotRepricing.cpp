/*
 * Lists the stock lots on hand with their prices as editable texts, and writes the edited texts
 * back. search turns database values into texts, refusal checks that those texts are usable
 * numbers, and save runs refusal before it opens a transaction. A lot is found again by the
 * stockid and stid that search delivered, so a caller must hand both back unchanged. A null in
 * either is matched with IS NULL.
 */
#include "LotRepricing.h"

#include "Database.h"
#include "TransactionRunner.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "Sql.h"

#include <QDate>
#include <QSqlQuery>

#include <array>
#include <optional>

namespace {

// A price missing in the database becomes an empty text rather than 0, so refusal asks for it to
// be filled in instead of letting a zero be saved unnoticed.
QString priceText(const QVariant &value)
{
    return value.isNull() ? QString() : numfmt::formatGeneral(value.toDouble());
}

QString priceOf(const ListedLot &lot, LotRepricing::Price price)
{
    switch (price) {
    case LotRepricing::Price::Cost: return lot.pricecost;
    case LotRepricing::Price::Retail: return lot.retail;
    case LotRepricing::Price::Wholesale: return lot.job;
    case LotRepricing::Price::Minimum: return lot.minprice;
    }
    return {};
}

// The order in which refusal looks at a row's prices, so with several bad cells in one row the
// cost price is reported first.
constexpr std::array kPrices{LotRepricing::Price::Cost, LotRepricing::Price::Retail, LotRepricing::Price::Wholesale,
                             LotRepricing::Price::Minimum};

// "column = ?", or "column IS NULL" for a null value, which = never meets.
QString equalTo(const QString &column, const QVariant &value, QVariantList &values)
{
    // Nothing is appended for a null, because the returned text has no placeholder. The number of
    // values and of question marks must stay equal.
    if (value.isNull())
        return column + QStringLiteral(" IS NULL");
    values << value;
    return column + QStringLiteral(" = ?");
}

} // namespace

LotRepricing::LotRepricing(Database &db)
    : m_db(db)
{
}

QString LotRepricing::priceCaption(Price price)
{
    switch (price) {
    case Price::Cost: return QStringLiteral("进货价");
    case Price::Retail: return QStringLiteral("零售价");
    case Price::Wholesale: return QStringLiteral("批发价");
    case Price::Minimum: return QStringLiteral("最低价");
    }
    return {};
}

QList<ListedLot> LotRepricing::search(Search item, const QString &text)
{
    QString statement = QStringLiteral("SELECT stockid, stid, model, company, quantity, pricecost, retail, job, "
                                       "minprice, stocktime FROM storagedetail WHERE quantity > 0");
    QVariantList values;
    const QString wanted = text.trimmed();
    if (!wanted.isEmpty()) {
        // The column name comes from this fixed choice and goes into the statement as text, while
        // the user's words are bound as a value.
        const QString column = item == Search::Brand     ? QStringLiteral("company")
                               : item == Search::StockId ? QStringLiteral("stockid")
                                                         : QStringLiteral("model");
        statement += QStringLiteral(" AND ") + m_db.dialect().likeInsensitive(column, QStringLiteral("?"));
        values << QLatin1Char('%') + wanted + QLatin1Char('%');
    }
    statement += QStringLiteral(" ORDER BY model, stockid, stid");

    QSqlQuery q = sql::exec(m_db, statement, values);
    QList<ListedLot> lots;
    while (q.next()) {
        const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
        const auto price = [&q](const char *column) { return priceText(q.value(QLatin1String(column))); };
        const QVariant stid = q.value(QStringLiteral("stid"));
        const QVariant stocktime = q.value(QStringLiteral("stocktime"));
        // A null stid is kept as a null QVariant. Turned into 0, it would make save look for a
        // line number 0 and miss the lot.
        lots.append({text("stockid"), stid.isNull() ? QVariant() : QVariant(stid.toInt()), text("model"),
                     text("company"), text("quantity"),
                     stocktime.isNull() ? QString() : sql::dateText(stocktime.toDate()), price("pricecost"),
                     price("retail"), price("job"), price("minprice")});
    }
    return lots;
}

// Stops at the first bad cell, going row by row. Without a bad cell, or with an empty list, the
// outcome is ok and at is left as it was.
DocumentOutcome LotRepricing::refusal(const QList<ListedLot> &lots, PriceCell *at)
{
    for (int i = 0; i < lots.size(); ++i) {
        const ListedLot &lot = lots.at(i);
        for (Price price : kPrices) {
            const QString typed = priceOf(lot, price).trimmed();
            const std::optional<double> value = numbertext::parse(typed);
            if (value && *value >= 0)
                continue;
            // The cell holds the index from 0 while the message counts from 1: index 2 is reported
            // as row 3.
            if (at)
                *at = {i, price};
            // The three texts go in with one arg call, so a model that itself contains %3 or %4 is
            // not substituted again.
            const QString cell = QStringLiteral("第%1行（%2 %3）的%4").arg(i + 1).arg(lot.model, lot.company,
                                                                             priceCaption(price));
            QString why;
            // An empty text is told apart first. After that a parsed value can only be here for
            // being negative, and no value means the text is not a number.
            if (typed.isEmpty())
                why = QStringLiteral("没有填写，请填写后再保存。");
            else if (value)
                why = QStringLiteral("不能为负数，请改正后再保存。");
            else
                why = QStringLiteral("“%1”不是数字，请改正后再保存。").arg(typed);
            return DocumentOutcome::refusal(failedText() + cell + why);
        }
    }
    return {true, {}};
}

DocumentOutcome LotRepricing::save(const QList<ListedLot> &lots, PriceCell *at)
{
    if (DocumentOutcome refused = refusal(lots, at); !refused.ok)
        return refused;
    try {
        return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> DocumentOutcome {
            for (const ListedLot &lot : lots) {
                // These four follow the SET clause: pricecost, job, minprice, retail. That is not
                // the order of the Price enum, so a change here needs the same change in the
                // statement.
                QVariantList values{numbertext::require(lot.pricecost), numbertext::require(lot.job),
                                    numbertext::require(lot.minprice), numbertext::require(lot.retail)};
                // One at a time: each appends its value in the order of the statement.
                QString lotIs = equalTo(QStringLiteral("stockid"), lot.stockid, values);
                lotIs += QStringLiteral(" AND ") + equalTo(QStringLiteral("stid"), lot.stid, values);
                const int changed = sql::execCount(
                    m_db,
                    QStringLiteral("UPDATE storagedetail SET pricecost = ?, job = ?, minprice = ?, retail = ? WHERE ")
                        + lotIs,
                    values);
                // A count of 0 means no row answered to the key, and 2 or more that the key was
                // not unique. Throwing leaves the transaction before its commit, so prices written
                // for earlier lots in the loop are undone too, and the handler below turns the
                // error into a failure outcome.
                if (changed != 1)
                    throw DbError(QStringLiteral("lot %1/%2 changed %3 rows")
                                      .arg(lot.stockid, lot.stid.toString())
                                      .arg(changed));
            }
            transaction.commit();
            return DocumentOutcome::success(savedText());
        });
    } catch (const DbError &e) {
        return DocumentOutcome::failure(failedText(), e);
    }
}
