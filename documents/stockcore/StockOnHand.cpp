/*
 * Builds the read-only statements over storagedetail and storage. One condition, made from the
 * three filter texts, serves both the listing and the totals, so the sums cover the same lots as
 * the list. The listing is handed out as a paged statement or run at once by search, while the
 * alarm queries read the stock totals in storage. The namespace at the end keeps one model and
 * brand in variables that the whole program shares.
 */
#include "StockOnHand.h"

#include "Database.h"
#include "NumberFormat.h"
#include "Sql.h"

StockOnHand::StockOnHand(Database &db)
    : m_db(db)
{
}

// Appends to values in the order of the placeholders in the returned text, so the caller must bind
// them in that order.
QString StockOnHand::condition(const StockOnHandFilter &filter, QVariantList *values) const
{
    const SqlDialect &d = m_db.dialect();
    QStringList parts;
    const QList<std::pair<QString, QString>> texts{{QStringLiteral("model"), filter.model},
                                                   {QStringLiteral("company"), filter.company},
                                                   {QStringLiteral("depot"), filter.depot}};
    for (const auto &[column, text] : texts) {
        // A text of " 62 " becomes %62%. An empty one becomes %%, which matches any value but not
        // NULL.
        parts << d.likeInsensitive(column, QStringLiteral("?"));
        *values << QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
    }
    // The brackets are needed because AND binds tighter than OR; without them, lent-out lots would
    // pass whatever the filter texts say.
    parts << QStringLiteral("(quantity > 0 OR loanquantity > 0)");
    return parts.join(QStringLiteral(" AND "));
}

PagedStatement StockOnHand::listing(const StockOnHandFilter &filter) const
{
    PagedStatement s;
    s.select = QStringLiteral("SELECT model, company, quantity, loanquantity, depot, retail, job, minprice, "
                              "stocktime, pricecost, stockid, stid FROM storagedetail");
    s.conditions << condition(filter, &s.values);
    // The order of ix_storagedetail_listed; the model is matched, so never NULL.
    s.order = {QStringLiteral("model"), QStringLiteral("stocktime"), QStringLiteral("stockid"), QStringLiteral("stid")};
    s.seekColumns = 1;
    return s;
}

QSqlQuery StockOnHand::search(const StockOnHandFilter &filter) const
{
    const PagedStatement statement = listing(filter);
    return sql::exec(m_db, statement.text(), statement.boundValues());
}

StockOnHandTotals StockOnHand::totals(const StockOnHandFilter &filter) const
{
    QVariantList values;
    const QString where = condition(filter, &values);
    // COALESCE turns the NULL that SUM gives over no rows into 0. The CASE leaves out lots without
    // available pieces, which the condition lets through when some are lent out.
    QSqlQuery q = sql::exec(m_db,
                            QStringLiteral("SELECT COALESCE(SUM(CASE WHEN quantity > 0 THEN quantity ELSE 0 END), 0) "
                                           "AS onhand, COALESCE(SUM(CASE WHEN quantity > 0 THEN quantity * pricecost "
                                           "ELSE 0 END), 0) AS atcost FROM storagedetail WHERE ")
                                + where,
                            values);
    StockOnHandTotals totals;
    if (q.next()) {
        totals.quantity = q.value(QStringLiteral("onhand")).toDouble();
        totals.value = q.value(QStringLiteral("atcost")).toDouble();
    }
    return totals;
}

QSqlQuery StockOnHand::alarmRows() const
{
    // A NULL on either side makes the comparison unknown, so such a row is left out.
    return sql::exec(m_db, QStringLiteral("SELECT model, company, unit, pack, depot, quantity, lowquantity, highquantity "
                                          "FROM storage WHERE lowquantity > quantity ORDER BY model, company, depot"));
}

QList<QStringList> StockOnHand::alarmLines() const
{
    QSqlQuery q = alarmRows();
    QList<QStringList> lines;
    const auto text = [&q](const char *column) {
        const QVariant v = q.value(QLatin1String(column));
        return v.isNull() ? QString() : v.toString().trimmed();
    };
    while (q.next()) {
        // The size is read before the line is added, so numbering starts at 1. The order of the
        // texts is the column order of the grid in Tselectquantity.
        lines << QStringList{QString::number(lines.size() + 1),
                             text("model"),
                             text("company"),
                             text("unit"),
                             text("pack"),
                             text("depot"),
                             text("quantity"),
                             text("lowquantity"),
                             text("highquantity")};
    }
    return lines;
}

namespace lastlocallot {

namespace {

QString g_model;
QString g_company;

} // namespace

void remember(const QString &model, const QString &company)
{
    // Both texts are replaced together, so model and brand stay those of one lot.
    g_model = model;
    g_company = company;
}

QString model()
{
    return g_model;
}

QString company()
{
    return g_company;
}

} // namespace lastlocallot
