#include "StockBatchLookup.h"

#include "Database.h"
#include "KeyTableSearch.h"
#include "NumberFormat.h"
#include "NumberText.h"
#include "Rights.h"
#include "Sql.h"
#include "StockSchema.h"

#include <QVariant>

namespace {

const QString kListed = QStringLiteral("(quantity > 0 OR loanquantity > 0)");

QString field(const QSqlRecord &record, const char *name)
{
    const int i = record.indexOf(QLatin1String(name));
    if (i < 0)
        return {};
    const QVariant v = record.value(i);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return numfmt::formatGeneral(v.toDouble());
    return v.toString().trimmed();
}

// Totals as the windows compare them: the average cost is the value of the
// text they show, so a price equal to it is never "below" by a rounding bit.
BatchTotals totalsOf(double quantity, double value)
{
    BatchTotals t;
    if (quantity > 0) {
        t.stock = quantity;
        t.averageCost = numbertext::parse(numfmt::formatGeneral(value / quantity)).value_or(0);
    }
    return t;
}

} // namespace

PickedBatch PickedBatch::fromRecord(const QSqlRecord &record)
{
    PickedBatch b;
    b.stockid = field(record, "stockid");
    b.model = field(record, "model");
    b.company = field(record, "company");
    b.inprice = field(record, "inprice");
    b.unit = field(record, "unit");
    b.bearingClass = field(record, "class");
    b.depot = field(record, "depot");
    b.quantity = field(record, "quantity");
    b.loanquantity = field(record, "loanquantity");
    b.minprice = field(record, "minprice");
    b.pack = field(record, "pack");
    b.stid = field(record, "stid");
    return b;
}

QString BatchTotals::stockText() const
{
    return stock > 0 ? numfmt::formatGeneral(stock) : QStringLiteral("0.00");
}

QString BatchTotals::averageCostText() const
{
    return stock > 0 ? numfmt::formatGeneral(averageCost) : QStringLiteral("0.00");
}

StockBatchLookup::StockBatchLookup(Database &db, Scope scope)
    : m_db(db)
    , m_scope(scope)
{
}

namespace {

// The condition and values of a search; the text only ever goes in as a
// bound pattern.
QString searchCondition(const Database &db, const QString &text, QVariantList *values)
{
    QString condition = kListed;
    if (!text.isEmpty()) {
        const SqlDialect &d = db.dialect();
        condition += QStringLiteral(" AND (") + d.likeInsensitive(QStringLiteral("model"), QStringLiteral("?"))
                     + QStringLiteral(" OR ") + d.likeInsensitive(QStringLiteral("company"), QStringLiteral("?"))
                     + QLatin1Char(')');
        const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        *values << pattern << pattern;
    }
    return condition;
}

} // namespace

// Past this many models, those matching lie so close together in the listed
// lots' order that the search alone fills a page as soon.
constexpr int maxSeekedModels = 1000;

PagedStatement StockBatchLookup::listing(const QString &text) const
{
    // The order is that of ix_storagedetail_listed, so a page is read off the
    // index of the listed lots without sorting them all, and seeks along the
    // model; a lot without a model is no stock to pick from.
    PagedStatement l;
    l.select = QStringLiteral("SELECT stockid, model, company, quantity, loanquantity, depot, retail, job, minprice, "
                              "pricecost, inprice, unit, class, pack, stid, stocktime FROM storagedetail");
    l.conditions << searchCondition(m_db, text, &l.values) << QStringLiteral("model IS NOT NULL");
    // A text found in a few models only: the lots of those models are read
    // model by model, instead of every listed lot before them.
    if (const std::optional<QVariantList> models = keysContaining(m_db, lotKeys(), text, maxSeekedModels)) {
        if (models->isEmpty()) {
            l.conditions << QStringLiteral("0 = 1");
        } else {
            l.conditions << QStringLiteral("model IN (%1)").arg(QStringList(models->size(), QStringLiteral("?")).join(u','));
            l.values << *models;
        }
    }
    l.order = {QStringLiteral("model"), QStringLiteral("stocktime"), QStringLiteral("stockid"), QStringLiteral("stid")};
    l.seekColumns = 1;
    return l;
}

QSqlQuery StockBatchLookup::search(const QString &text) const
{
    const PagedStatement l = listing(text);
    return sql::exec(m_db, l.text(), l.boundValues());
}

BatchTotals StockBatchLookup::listedTotals(const QString &text) const
{
    QVariantList values;
    const QString condition = searchCondition(m_db, text, &values);
    QSqlQuery q = sql::exec(m_db,
                            QStringLiteral("SELECT SUM(quantity) AS onhand, SUM(quantity * pricecost) AS atcost "
                                           "FROM storagedetail WHERE ")
                                + condition,
                            values);
    if (!q.next())
        return {};
    return totalsOf(q.value(QStringLiteral("onhand")).toDouble(), q.value(QStringLiteral("atcost")).toDouble());
}

QString StockBatchLookup::costText(double pricecost, const QString &rightsString)
{
    return rights::grants(rightsString, QStringLiteral("W")) ? numfmt::formatGeneral(pricecost) : hiddenCostText();
}

StockBatchLookup::Pick StockBatchLookup::pick(const QSqlRecord &record) const
{
    Pick p;
    p.batch = PickedBatch::fromRecord(record);
    QString key = QStringLiteral("model = ? AND company = ?");
    QVariantList values{p.batch.model, p.batch.company};
    if (m_scope == Scope::ModelBrandAndWarehouse) {
        key += QStringLiteral(" AND depot = ?");
        values << p.batch.depot;
    }
    // Emptied lots add nothing to either sum; reading only the lots holding
    // stock goes through ix_storagedetail_openlots instead of every lot the
    // stock ever had.
    QSqlQuery q = sql::exec(m_db,
                            QStringLiteral("SELECT COUNT(*) AS lots, SUM(quantity) AS onhand, SUM(quantity * pricecost) "
                                           "AS atcost FROM storagedetail WHERE ")
                                + key + QStringLiteral(" AND quantity > 0"),
                            values);
    if (q.next() && q.value(QStringLiteral("lots")).toLongLong() > 0) {
        p.found = true;
        p.totals = totalsOf(q.value(QStringLiteral("onhand")).toDouble(), q.value(QStringLiteral("atcost")).toDouble());
        return p;
    }
    // A stock with nothing on hand, such as a lot that is only lent out: found
    // while the lot itself is still on record, with totals of 0.
    QVariantList lotValues = values;
    lotValues.prepend(p.batch.stockid);
    p.found = sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM storagedetail WHERE stockid = ? AND ") + key, lotValues)
                  .toLongLong()
              > 0;
    return p;
}
