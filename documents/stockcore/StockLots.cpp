/*
 * Reads and changes the rows of storagedetail, one row per lot. openLots loads a stock's open lots
 * into a LotQueue, and draw empties that queue from the front while lowering the matching rows, so
 * queue and table move together. Changes to a named lot go through two builders of UPDATE
 * statements: changeLot throws unless exactly one row changed, while changeLotOfStock reports a
 * miss as false. Where a change needs pieces to be there, the check sits in the WHERE clause, so
 * checking and changing are one statement.
 */
#include "StockLots.h"

#include "Database.h"
#include "RowInsert.h"
#include "Sql.h"

#include <algorithm>
#include <climits>

QString LotId::text() const
{
    // The trimming serves the error messages here; the statements bind the values untrimmed.
    return stockid.toString().trimmed() + QStringLiteral(" / ") + stid.toString().trimmed();
}

qint64 LotQueue::available() const
{
    qint64 sum = 0;
    // Starts at m_next because the lots before it are used up; the lot at m_next counts with what
    // earlier draws left of it.
    for (int i = m_next; i < m_lots.size(); ++i)
        sum += m_lots.at(i).quantity;
    return sum;
}

StockLots::StockLots(Database &db)
    : m_db(db)
{
}

void StockLots::insert(const NewStockLot &l)
{
    // A new lot starts with nothing lent out. Its total is taken from the caller and not computed
    // from quantity and inprice, so the two may differ from the start.
    sql::insertRow(m_db, QStringLiteral("storagedetail"),
                   {{QStringLiteral("stockid"), l.stockid},
                    {QStringLiteral("supplier"), l.supplier},
                    {QStringLiteral("model"), l.stock.model},
                    {QStringLiteral("class"), l.bearingClass},
                    {QStringLiteral("rate"), l.rate},
                    {QStringLiteral("pricecost"), l.pricecost},
                    {QStringLiteral("price"), l.price},
                    {QStringLiteral("inprice"), l.inprice},
                    {QStringLiteral("minprice"), l.minprice},
                    {QStringLiteral("job"), l.job},
                    {QStringLiteral("retail"), l.retail},
                    {QStringLiteral("unit"), l.unit},
                    {QStringLiteral("company"), l.stock.company},
                    {QStringLiteral("depot"), l.stock.depot},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("total"), l.total},
                    {QStringLiteral("stocktime"), sql::dateText(l.stocktime)},
                    {QStringLiteral("taskman"), l.taskman},
                    {QStringLiteral("telephone"), l.telephone},
                    {QStringLiteral("address"), l.address},
                    {QStringLiteral("fax"), l.fax},
                    {QStringLiteral("loanquantity"), 0},
                    {QStringLiteral("pack"), l.pack},
                    {QStringLiteral("stid"), l.stid},
                    {QStringLiteral("CoinType"), l.coinType}});
}

LotQueue StockLots::openLots(const StockKey &s, qint64 demand)
{
    // The clamp keeps the row limit at 1 or more for a demand of 0, and within int for a demand
    // summed in 64 bits.
    QSqlQuery q = sql::exec(m_db,
                            m_db.dialect().limitRows(QStringLiteral("SELECT stockid, stid, pricecost, quantity FROM storagedetail "
                                                                    "WHERE model = ? AND company = ? AND depot = ? AND quantity > 0 "
                                                                    "ORDER BY stocktime, stockid, stid"),
                                                     int(std::clamp<qint64>(demand, 1, INT_MAX))),
                            {s.model, s.company, s.depot});
    LotQueue queue;
    queue.stock = s;
    while (q.next())
        queue.m_lots.append({{q.value(QStringLiteral("stockid")), q.value(QStringLiteral("stid"))},
                             q.value(QStringLiteral("pricecost")).toDouble(),
                             q.value(QStringLiteral("quantity")).toInt()});
    return queue;
}

// The queue remembers where the last draw stopped, so several lines of one stock can draw from it
// in turn. With lots of 5 and 10, a draw of 8 reports 5 and 3 and leaves 7 at the front. A
// quantity of 0 or less returns an empty list.
QList<LotDraw> StockLots::draw(LotQueue &queue, int quantity)
{
    const StockKey &s = queue.stock;
    QList<LotDraw> draws;
    int remaining = quantity;
    while (remaining > 0) {
        // Rows lowered in earlier rounds stay lowered when this throws; only the caller's rollback
        // undoes them.
        if (queue.m_next >= queue.m_lots.size())
            throw DbError(QStringLiteral("the lots of %1 ran out").arg(s.text()));
        LotQueue::Lot &lot = queue.m_lots[queue.m_next];
        const int taken = std::min(lot.quantity, remaining);
        // If the row holds less than the queue remembers, quantity >= ? matches nothing and the
        // check below throws. In standard SQL both assignments see the quantity from before the
        // update, hence the second subtraction: 10 less 4 at an inprice of 2 leaves a total of 12.
        const int changed = sql::execCount(m_db,
                                           QStringLiteral("UPDATE storagedetail SET quantity = quantity - ?, "
                                                          "total = (quantity - ?) * inprice "
                                                          "WHERE stockid = ? AND stid = ? AND model = ? AND company = ? "
                                                          "AND depot = ? AND quantity >= ?"),
                                           {taken, taken, lot.id.stockid, lot.id.stid, s.model, s.company, s.depot, taken});
        if (changed != 1)
            throw DbError(QStringLiteral("lot %1 changed %2 rows").arg(lot.id.text()).arg(changed));
        draws.append({lot.id, taken, lot.pricecost});
        remaining -= taken;
        // Keeps the queue in step with the row. Moving past an emptied lot means the next round
        // finds one with pieces left, so taken stays above 0 and the loop ends.
        lot.quantity -= taken;
        if (lot.quantity == 0)
            ++queue.m_next;
    }
    return draws;
}

bool StockLots::hasAnyLot(const StockKey &s)
{
    return sql::scalar(m_db,
                       m_db.dialect().limitRows(QStringLiteral("SELECT 1 FROM storagedetail "
                                                               "WHERE model = ? AND company = ? AND depot = ?"),
                                                1),
                       {s.model, s.company, s.depot})
        .isValid();
}

bool StockLots::raiseOldest(const StockKey &s, int quantity)
{
    // A demand of 1 limits the read to one lot, the one a draw would take from first.
    const LotQueue oldest = openLots(s, 1);
    if (oldest.m_lots.isEmpty())
        return false;
    const LotId &lot = oldest.m_lots.first().id;
    // quantity > 0 is tested again here: a lot emptied since the read matches no row, and that
    // throws instead of returning false.
    const int changed = sql::execCount(m_db,
                                       QStringLiteral("UPDATE storagedetail SET quantity = quantity + ?, "
                                                      "total = (quantity + ?) * inprice "
                                                      "WHERE stockid = ? AND stid = ? AND model = ? AND company = ? "
                                                      "AND depot = ? AND quantity > 0"),
                                       {quantity, quantity, lot.stockid, lot.stid, s.model, s.company, s.depot});
    if (changed != 1)
        throw DbError(QStringLiteral("lot %1 changed %2 rows").arg(lot.text()).arg(changed));
    return true;
}

// The values must follow the order of the placeholders: those of the assignments, then the lot,
// then quantity for the condition. A condition therefore has to hold exactly one placeholder, and
// an empty one adds neither text nor value.
void StockLots::changeLot(const QString &assignments, const QVariantList &assignmentValues, const QString &condition,
                          const LotId &lot, int quantity)
{
    QString statement = QStringLiteral("UPDATE storagedetail SET ") + assignments
                        + QStringLiteral(" WHERE stockid = ? AND stid = ?");
    QVariantList values = assignmentValues;
    values << lot.stockid << lot.stid;
    if (!condition.isEmpty()) {
        statement += QStringLiteral(" AND ") + condition;
        values << quantity;
    }
    const int changed = sql::execCount(m_db, statement, values);
    if (changed != 1)
        throw DbError(QStringLiteral("lot %1 changed %2 rows").arg(lot.text()).arg(changed));
}

void StockLots::take(const LotId &lot, int quantity, double value)
{
    // The value comes from the caller and not from inprice, so the total can fall by an amount
    // other than the purchase price of the pieces.
    changeLot(QStringLiteral("quantity = quantity - ?, total = total - ?"), {quantity, value},
              QStringLiteral("quantity >= ?"), lot, quantity);
}

void StockLots::putBack(const LotId &lot, int quantity)
{
    // Recomputes the total from the new quantity: 4 pieces back on 6 at an inprice of 2 give 20,
    // whatever the total was before. With no condition on quantity, an emptied lot takes pieces
    // back too.
    changeLot(QStringLiteral("quantity = quantity + ?, total = (quantity + ?) * inprice"), {quantity, quantity}, {}, lot,
              quantity);
}

void StockLots::lend(const LotId &lot, int quantity)
{
    // The total stays as it is, unlike in lendWithTotal.
    changeLot(QStringLiteral("quantity = quantity - ?, loanquantity = loanquantity + ?"), {quantity, quantity},
              QStringLiteral("quantity >= ?"), lot, quantity);
}

void StockLots::returnLent(const LotId &lot, int quantity)
{
    // The condition is on loanquantity, so no more can come back than is lent out.
    changeLot(QStringLiteral("quantity = quantity + ?, loanquantity = loanquantity - ?"), {quantity, quantity},
              QStringLiteral("loanquantity >= ?"), lot, quantity);
}

bool StockLots::changeLotOfStock(const QString &assignments, const QString &condition, const LotId &lot,
                                 const StockKey &stock, int quantity)
{
    QVariantList values;
    // Binds quantity once for each placeholder in the assignments, so none of them may stand for
    // anything else. For lendWithTotal that makes three values, then five for lot and stock, then
    // one for the condition.
    for (qsizetype i = 0; i < assignments.count(QLatin1Char('?')); ++i)
        values << quantity;
    values << lot.stockid << lot.stid << stock.model << stock.company << stock.depot << quantity;
    const int changed = sql::execCount(m_db,
                                       QStringLiteral("UPDATE storagedetail SET ") + assignments
                                           + QStringLiteral(" WHERE stockid = ? AND stid = ? AND model = ? "
                                                            "AND company = ? AND depot = ? AND ")
                                           + condition,
                                       values);
    // More than one row means the lot was not addressed uniquely, which is an error. No row is an
    // ordinary answer: the lot is not of this stock or holds too little.
    if (changed > 1)
        throw DbError(QStringLiteral("lot %1 changed %2 rows").arg(lot.text()).arg(changed));
    return changed == 1;
}

// The value moves with the lent quantity at the lot's purchase price: a lot
// whose total is not its quantity at that price (fewer taken in than
// bought) gets back by the return exactly what the loan took.
bool StockLots::lendWithTotal(const LotId &lot, const StockKey &stock, int quantity)
{
    // A lot of 10 with a total of 15 and an inprice of 2 drops to 9 when 3 are lent, and their
    // return brings it back to 15.
    return changeLotOfStock(QStringLiteral("quantity = quantity - ?, loanquantity = loanquantity + ?, "
                                           "total = total - inprice * ?"),
                            QStringLiteral("quantity >= ?"), lot, stock, quantity);
}

bool StockLots::returnLentWithTotal(const LotId &lot, const StockKey &stock, int quantity)
{
    return changeLotOfStock(QStringLiteral("quantity = quantity + ?, loanquantity = loanquantity - ?, "
                                           "total = total + ? * inprice"),
                            QStringLiteral("loanquantity >= ?"), lot, stock, quantity);
}
