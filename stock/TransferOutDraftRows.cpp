#include "TransferOutDraftRows.h"

#include "Sql.h"
#include "StockDocumentKinds.h"

#include <QVariant>

namespace transferoutrows {

const DraftTable &draftTable()
{
    static const DraftTable table = [] {
        DraftTable t = stockdoc::moveSell().draft;
        for (const char *c : {"mno", "sellid", "selltime", "client", "taskman", "address", "telephone", "noth",
                              "banknumber", "bankname", "addressing", "calling", "types", "qrate", "remark1",
                              "remark2", "model", "company", "units", "class", "depot", "quantity", "inprice",
                              "noprice", "yesprice", "total", "sumtotal", "selltotal", "taxtotal", "stockid",
                              "dtotal", "stotal", "squantity"})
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
    TransferOutHeader &h = r.header;
    h.sellid = text("sellid");
    h.selltime = sql::dateText(q.value(QStringLiteral("selltime")).toDate());
    h.client = text("client");
    h.taskman = text("taskman");
    h.address = text("address");
    h.telephone = text("telephone");
    h.noth = text("noth");
    h.banknumber = text("banknumber");
    h.bankname = text("bankname");
    h.addressing = text("addressing");
    h.calling = text("calling");
    h.types = text("types");
    h.qrate = text("qrate");
    h.remark1 = text("remark1");
    h.remark2 = text("remark2");
    TransferOutLine &l = r.line;
    l.model = text("model");
    l.company = text("company");
    l.units = text("units");
    l.bearingClass = text("class");
    l.depot = text("depot");
    l.quantity = q.value(QStringLiteral("quantity")).toInt();
    l.inprice = number("inprice");
    l.noprice = number("noprice");
    l.yesprice = number("yesprice");
    l.total = number("total");
    l.sumtotal = number("sumtotal");
    l.selltotal = number("selltotal");
    l.taxtotal = number("taxtotal");
    l.stockid = text("stockid");
    return r;
}

} // namespace

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, rowOf);
}

} // namespace transferoutrows
