/*
 * Reads posted goods receipts from stocktable2 so that a purchase return can be made from one.
 * listing() describes the grouped query over open receipts, find() runs that statement and turns
 * each row into a summary through summaryOf(), and linesOf() loads one chosen receipt as return
 * lines. Nothing is written here, and no state is kept between calls apart from the database
 * reference, which must outlive the object.
 */
#include "PostedReceipts.h"

#include "Database.h"
#include "Sql.h"

#include <QSqlRecord>

PostedReceipts::PostedReceipts(Database &db)
    : m_db(db)
{
}

PagedStatement PostedReceipts::listing(const QString &text) const
{
    PagedStatement s;
    // The WHERE conditions act before the grouping, so the sums cover open lines only. Lines of 10
    // with alquantity 10 and 5 with alquantity 2 give squantity 5: the second line's whole
    // quantity, not the 3 still open.
    s.select = QStringLiteral("SELECT stockno, SUM(quantity) AS squantity, SUM(total) AS stotal, supplier, depot "
                              "FROM stocktable2");
    // Lines without a number cannot be sent back.
    s.conditions << QStringLiteral("quantity > alquantity") << QStringLiteral("stockno IS NOT NULL");
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        s.conditions << QStringLiteral("(") + d.likeInsensitive(QStringLiteral("model"), QStringLiteral("?"))
                            + QStringLiteral(" OR ") + d.likeInsensitive(QStringLiteral("company"), QStringLiteral("?"))
                            + QStringLiteral(" OR ") + d.likeInsensitive(QStringLiteral("stockno"), QStringLiteral("?"))
                            + QLatin1Char(')');
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        // One value for each of the three placeholders above; a further searched column needs a
        // further value.
        s.values << pattern << pattern << pattern;
    }
    s.groupBy = s.order = {QStringLiteral("stockno"), QStringLiteral("depot"), QStringLiteral("supplier")};
    s.seekColumns = 1;
    return s;
}

PostedReceiptSummary PostedReceipts::summaryOf(const QSqlRecord &row)
{
    PostedReceiptSummary s;
    s.stockno = row.value(QStringLiteral("stockno")).toString().trimmed();
    s.supplier = row.value(QStringLiteral("supplier")).toString().trimmed();
    s.depot = row.value(QStringLiteral("depot")).toString().trimmed();
    s.squantity = row.value(QStringLiteral("squantity")).toLongLong();
    s.stotal = row.value(QStringLiteral("stotal")).toDouble();
    return s;
}

QList<PostedReceiptSummary> PostedReceipts::find(const QString &text)
{
    const PagedStatement statement = listing(text);
    QSqlQuery q = sql::exec(m_db, statement.text(), statement.boundValues());
    QList<PostedReceiptSummary> found;
    while (q.next())
        found << summaryOf(q.record());
    return found;
}

QList<PurchaseReturnLine> PostedReceipts::linesOf(const QString &stockno, const QString &taskman)
{
    QSqlQuery q = sql::exec(m_db,
                            QStringLiteral("SELECT supplier, model, company, quantity, depot, unit, pack, inprice, total, "
                                           "alquantity, stid FROM stocktable2 WHERE stockno = ? ORDER BY stid"),
                            QVariantList{stockno.trimmed()});
    QList<PurchaseReturnLine> lines;
    while (q.next()) {
        // Both helpers read the row q stands on at the moment of the call, so they belong inside
        // this loop. A null gives an empty text or 0.
        const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
        const auto whole = [&q](const char *column) { return q.value(QLatin1String(column)).toInt(); };
        PurchaseReturnLine l;
        l.supplier = text("supplier");
        l.model = text("model");
        l.company = text("company");
        l.unit = text("unit");
        l.quantity = whole("quantity");
        l.price = q.value(QStringLiteral("inprice")).toDouble();
        l.pack = text("pack");
        l.depot = text("depot");
        l.total = q.value(QStringLiteral("total")).toDouble();
        l.taskman = taskman;
        // With quantity 10 and alquantity 4 the line starts with quantity 10, restquantity 4 and
        // stquantity 10.
        l.restquantity = whole("alquantity");
        l.stquantity = whole("quantity");
        l.stid = whole("stid");
        lines << l;
    }
    return lines;
}
