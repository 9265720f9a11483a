#include "GoodsReceiptDraftRows.h"

#include "NumberFormat.h"

#include <QVariant>


namespace goodsreceiptrows {

const DraftTable &draftTable()
{
    static const DraftTable table{QStringLiteral("stocktable"), QStringLiteral("stockno"), QStringLiteral("mno"),
                                  QStringLiteral("stockid"),    QStringLiteral("stockno"), GoodsReceiptDraft::prefix(), {

        QStringLiteral("mno"),      QStringLiteral("stockno"),   QStringLiteral("supplier"),  QStringLiteral("type"),
        QStringLiteral("coin"),     QStringLiteral("cost"),      QStringLiteral("telephone"), QStringLiteral("address"),
        QStringLiteral("fax"),      QStringLiteral("model"),     QStringLiteral("company"),   QStringLiteral("quantity"),
        QStringLiteral("depot"),    QStringLiteral("unit"),      QStringLiteral("pack"),      QStringLiteral("class"),
        QStringLiteral("price"),    QStringLiteral("rate"),      QStringLiteral("inprice"),   QStringLiteral("pricecost"),
        QStringLiteral("retail"),   QStringLiteral("job"),       QStringLiteral("minprice"),  QStringLiteral("total"),
        QStringLiteral("taskman"),  QStringLiteral("costtotal"), QStringLiteral("stocktime"), QStringLiteral("inquantity"),
        QStringLiteral("remark"),   QStringLiteral("ReceType"),  QStringLiteral("CoinType")}};
    return table;
}

namespace {

Row rowOf(const QSqlRecord &q)
{
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString(); };
    const auto number = [&q](const char *column) { return q.value(QLatin1String(column)).toDouble(); };
    const auto whole = [&q](const char *column) { return q.value(QLatin1String(column)).toInt(); };
    Row r;
    r.mno = whole("mno");
    r.cost = number("cost");
    GoodsReceiptHeader &h = r.header;
    h.stockno = text("stockno").trimmed();
    h.supplier = text("supplier").trimmed();
    h.type = text("type");
    h.coin = text("coin").trimmed();
    h.cost = numfmt::formatGeneral(r.cost);
    h.telephone = text("telephone");
    h.address = text("address");
    h.fax = text("fax");
    h.taxRate = text("ReceType");
    h.rate = text("CoinType");
    h.remark = text("remark");
    GoodsReceiptLine &l = r.line;
    l.model = text("model").trimmed();
    l.company = text("company").trimmed();
    l.quantity = whole("quantity");
    l.depot = text("depot").trimmed();
    l.unit = text("unit");
    l.pack = text("pack");
    l.bearingClass = text("class");
    l.price = number("price");
    l.rate = number("rate");
    l.inprice = number("inprice");
    l.pricecost = number("pricecost");
    l.retail = number("retail");
    l.job = number("job");
    l.minprice = number("minprice");
    l.total = number("total");
    l.taskman = text("taskman");
    l.costtotal = number("costtotal");
    l.stocktime = q.value(QStringLiteral("stocktime")).toDate();
    l.inquantity = whole("inquantity");
    return r;
}

} // namespace

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, rowOf);
}

} // namespace goodsreceiptrows
