/*
 * Reads posted sales from selltable2, where a sale is a set of rows sharing one sellid. listing()
 * only describes the grouped query, so the picker can page through it while find() runs the same
 * statement in full. summaryOf() converts a listed row, and its number is what load() needs to
 * fetch the sale with its lines. Nothing here writes to the table.
 */
#include "PostedSales.h"

#include "Database.h"
#include "GridCells.h"
#include "Sql.h"

#include <QSqlRecord>

PostedSales::PostedSales(Database &db)
    : m_db(db)
{
}

PagedStatement PostedSales::listing(const QString &text) const
{
    PagedStatement s;
    // The rows of a sale collapse into one, so customer and date need an aggregate too; MIN picks
    // one value from the group.
    s.select = QStringLiteral("SELECT sellid, MIN(client) AS client, MIN(selltime) AS selltime, "
                              "SUM(quantity) AS squantity, SUM(sumtotal) AS stotal FROM selltable2");
    // Lines without a number cannot be taken back.
    s.conditions << QStringLiteral("quantity > 0") << QStringLiteral("sellid IS NOT NULL");
    // An empty text adds no condition, so the sales with goods left are all listed.
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        s.conditions << QStringLiteral("(") + d.likeInsensitive(QStringLiteral("model"), QStringLiteral("?"))
                            + QStringLiteral(" OR ") + d.likeInsensitive(QStringLiteral("company"), QStringLiteral("?"))
                            + QStringLiteral(" OR ") + d.likeInsensitive(QStringLiteral("client"), QStringLiteral("?"))
                            + QStringLiteral(" OR ") + d.likeInsensitive(QStringLiteral("sellid"), QStringLiteral("?"))
                            + QLatin1Char(')');
        // The pattern is bound once for each of the four placeholders above, in step with them;
        // typing abc searches for %abc%.
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        s.values << pattern << pattern << pattern << pattern;
    }
    // Grouping by sellid leaves one row per number, so that single column is a unique order and
    // enough to seek the next page by.
    s.groupBy = s.order = {QStringLiteral("sellid")};
    s.seekColumns = 1;
    s.unique = true;
    return s;
}

PostedSaleSummary PostedSales::summaryOf(const QSqlRecord &row)
{
    // The names are the aliases from listing(); renaming one there would leave its field empty or
    // zero here.
    PostedSaleSummary s;
    s.sellid = row.value(QStringLiteral("sellid")).toString().trimmed();
    s.client = row.value(QStringLiteral("client")).toString().trimmed();
    s.selltime = gridcells::parseDate(row.value(QStringLiteral("selltime")).toString());
    s.squantity = row.value(QStringLiteral("squantity")).toLongLong();
    s.stotal = row.value(QStringLiteral("stotal")).toDouble();
    return s;
}

QList<PostedSaleSummary> PostedSales::find(const QString &text)
{
    const PagedStatement statement = listing(text);
    QSqlQuery q = sql::exec(m_db, statement.text(), statement.boundValues());
    QList<PostedSaleSummary> sales;
    while (q.next())
        sales << summaryOf(q.record());
    return sales;
}

PostedSale PostedSales::load(const QString &sellid)
{
    // Unlike listing(), this does not filter on quantity, so lines with nothing left are loaded as
    // well.
    QSqlQuery q = sql::exec(m_db,
                            QStringLiteral("SELECT sellid, client, taskman, address, telephone, noth, banknumber, "
                                           "bankname, qrate, model, company, unit, depot, quantity, yesprice, "
                                           "sumtotal, stockid, seid FROM selltable2 WHERE sellid = ? ORDER BY seid"),
                            {sellid.trimmed()});
    PostedSale sale;
    while (q.next()) {
        const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
        // The customer data repeats on the rows and is overwritten as they are read, so the row
        // with the highest seid decides. Without rows these fields stay empty.
        sale.sellid = text("sellid");
        sale.client = text("client");
        sale.taskman = text("taskman");
        sale.address = text("address");
        sale.telephone = text("telephone");
        sale.noth = text("noth");
        sale.banknumber = text("banknumber");
        sale.bankname = text("bankname");
        sale.qrate = text("qrate");
        ReturnSellLine l;
        l.model = text("model");
        l.company = text("company");
        l.unit = text("unit");
        l.depot = text("depot");
        l.quantity = q.value(QStringLiteral("quantity")).toInt();
        // The sale's yesprice becomes the return line's inprice.
        l.inprice = q.value(QStringLiteral("yesprice")).toDouble();
        l.client = sale.client;
        l.stockid = text("stockid");
        // Both quantities start at what is left: a row holding 3 gives quantity 3 and sequantity
        // 3.
        l.sequantity = l.quantity;
        l.seid = q.value(QStringLiteral("seid")).toInt();
        // What is left of the line, at the line's own price.
        sale.lines << l.rounded();
    }
    return sale;
}
