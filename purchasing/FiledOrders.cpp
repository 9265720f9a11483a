/*
 * Reads filed orders from ordertable2 and prepares them for a goods receipt. The search and the
 * import select the same columns and pass their query to linesOf, which turns rows into line
 * records. An import then uses the first line's currency and supplier to look up the rate and
 * contact data. receiptCells later formats one such line as a grid row, with a rate the caller
 * chooses.
 */
#include "FiledOrders.h"

#include "Database.h"
#include "GoodsReceiptLine.h"
#include "NumberFormat.h"
#include "Sql.h"

namespace {

// linesOf reads the result by these names, so a column it uses must stay in this list.
const QString kColumns = QStringLiteral("orderid, supplier, type, coin, ordertime, model, company, quantity, unitprice, "
                                        "total, class, unit, pack, endtime, telephone, fax, taskman, orderman");

QList<FiledOrderLine> linesOf(QSqlQuery &q)
{
    QList<FiledOrderLine> lines;
    while (q.next()) {
        // Trimmed so that padding in stored text reaches neither the grid nor the later look-ups
        // by coin and supplier.
        const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
        FiledOrderLine l;
        l.orderid = text("orderid");
        l.supplier = text("supplier");
        l.type = text("type");
        l.coin = text("coin");
        l.ordertime = q.value(QStringLiteral("ordertime")).toDate();
        l.model = text("model");
        l.company = text("company");
        l.quantity = q.value(QStringLiteral("quantity")).toInt();
        l.unitprice = q.value(QStringLiteral("unitprice")).toDouble();
        l.total = q.value(QStringLiteral("total")).toDouble();
        l.bearingClass = text("class");
        l.unit = text("unit");
        l.pack = text("pack");
        l.endtime = text("endtime");
        l.telephone = text("telephone");
        l.fax = text("fax");
        l.taskman = text("taskman");
        l.orderman = text("orderman");
        lines << l;
    }
    return lines;
}

} // namespace

FiledOrders::FiledOrders(Database &db)
    : m_db(db)
{
}

// Has no handler of its own, so a DbError from the query reaches the caller, unlike in import.
QList<FiledOrderLine> FiledOrders::find(const QString &text)
{
    QString statement = QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM ordertable2");
    QVariantList values;
    if (!text.isEmpty()) {
        const SqlDialect &d = m_db.dialect();
        const QString p = QStringLiteral("?");
        // Each of the three conditions brings its own placeholder, so the pattern is bound three
        // times below, in the same number.
        statement += QStringLiteral(" WHERE ") + d.likeInsensitive(QStringLiteral("model"), p) + QStringLiteral(" OR ")
                     + d.likeInsensitive(QStringLiteral("company"), p) + QStringLiteral(" OR ")
                     + d.likeInsensitive(QStringLiteral("orderid"), p);
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        values << pattern << pattern << pattern;
    }
    statement += QStringLiteral(" ORDER BY orderid");
    QSqlQuery q = sql::exec(m_db, statement, values);
    return linesOf(q);
}

// Runs up to three queries in turn. An unknown order is a refusal, a DbError a failure; a missing
// rate or contact stops nothing and just leaves that optional empty.
FiledOrderImport FiledOrders::import(const QString &orderid)
{
    FiledOrderImport result;
    try {
        QSqlQuery q = sql::exec(m_db, QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM ordertable2 WHERE orderid = ?"),
                                {orderid.trimmed()});
        result.lines = linesOf(q);
        // Also guards the call to first() below, which needs a non-empty list.
        if (result.lines.isEmpty()) {
            result.outcome = DocumentOutcome::refusal(notFoundText());
            return result;
        }
        // A reference into result.lines, so the list must not be changed while it is in use.
        const FiledOrderLine &first = result.lines.first();
        QSqlQuery coin = sql::exec(m_db, QStringLiteral("SELECT rate FROM cointable WHERE coin = ?"), {first.coin});
        QList<QVariant> rates;
        while (coin.next())
            rates << coin.value(QStringLiteral("rate"));
        // No row or several rows leave rate and rateText unset, since no single rate can be
        // chosen.
        if (rates.size() == 1) {
            result.rate = rates.first().toDouble();
            result.rateText = numfmt::formatGeneral(*result.rate);
        }
        QSqlQuery supplier = sql::exec(
            m_db, QStringLiteral("SELECT telephone, address, fax FROM suppliertable2 WHERE name = ?"), {first.supplier});
        QList<FiledOrderImport::Contact> contacts;
        while (supplier.next())
            contacts << FiledOrderImport::Contact{supplier.value(QStringLiteral("telephone")).toString().trimmed(),
                                                  supplier.value(QStringLiteral("address")).toString().trimmed(),
                                                  supplier.value(QStringLiteral("fax")).toString().trimmed()};
        // The same rule as for the rate: two suppliers of one name give no contact rather than an
        // arbitrary one.
        if (contacts.size() == 1)
            result.contact = contacts.first();
        // Set only after all three queries went through. After a failure the result may already
        // hold lines, so the outcome has to be checked first.
        result.outcome = {true, {}};
    } catch (const DbError &e) {
        result.outcome = DocumentOutcome::failure(QStringLiteral("执行操作失败! "), e);
    }
    return result;
}

QStringList FiledOrders::receiptCells(const FiledOrderLine &line, double rate)
{
    using namespace goodsreceipt;
    // Starts with empty cells, so columns not set below stay blank.
    QStringList cells(ColumnCount);
    cells[Model] = line.model;
    cells[Company] = line.company;
    cells[Quantity] = QString::number(line.quantity);
    // The received quantity starts out equal to the ordered one.
    cells[InQuantity] = cells[Quantity];
    cells[Class] = line.bearingClass;
    cells[Unit] = line.unit;
    cells[Pack] = line.pack;
    cells[Price] = numfmt::formatGeneral(line.unitprice);
    cells[Rate] = numfmt::formatGeneral(rate);
    // Rate 7 and order price 2 give 14. The amount below is not converted with it but taken from
    // the order.
    cells[InPrice] = numfmt::formatGeneral(rate * line.unitprice);
    cells[Total] = numfmt::formatGeneral(line.total);
    return cells;
}
