#include "TransferInDraftRows.h"

#include "StockDocumentKinds.h"

#include <QVariant>

namespace transferinrows {

const DraftTable &draftTable()
{
    static const DraftTable table = [] {
        DraftTable t = stockdoc::moveStock().draft;
        for (const char *c : {"mno", "stockno", "supplier", "type", "coin", "cost", "telephone", "address", "fax",
                              "model", "company", "depot", "unit", "pack", "class", "quantity", "inquantity",
                              "price", "rate", "inprice", "pricecost", "retail", "job", "minprice", "taskman",
                              "total", "costtotal", "stocktime"})
            t.columns << QLatin1String(c);
        return t;
    }();
    return table;
}

namespace {

Row rowOf(const QSqlRecord &q)
{
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString().trimmed(); };
    const auto number = [&q](const char *column) { return q.value(QLatin1String(column)).toDouble(); };
    Row r;
    r.mno = q.value(QStringLiteral("mno")).toInt();
    TransferInHeader &h = r.header;
    h.stockno = text("stockno");
    h.supplier = text("supplier");
    h.type = text("type");
    h.coin = text("coin");
    h.cost = number("cost");
    h.telephone = text("telephone");
    h.address = text("address");
    h.fax = text("fax");
    TransferInLine &l = r.line;
    l.model = text("model");
    l.company = text("company");
    l.depot = text("depot");
    l.unit = text("unit");
    l.pack = text("pack");
    l.bearingClass = text("class");
    l.quantity = q.value(QStringLiteral("quantity")).toInt();
    l.inquantity = q.value(QStringLiteral("inquantity")).toInt();
    l.price = number("price");
    l.rate = number("rate");
    l.inprice = number("inprice");
    l.pricecost = number("pricecost");
    l.retail = number("retail");
    l.job = number("job");
    l.minprice = number("minprice");
    l.taskman = text("taskman");
    l.total = number("total");
    l.costtotal = number("costtotal");
    l.stocktime = q.value(QStringLiteral("stocktime")).toDate();
    return r;
}

} // namespace

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, rowOf);
}

} // namespace transferinrows
