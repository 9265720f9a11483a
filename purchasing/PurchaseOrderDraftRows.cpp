/*
 * Gives the table description that DraftStore works with and turns the records it finds into
 * header and line structs. Each record carries a full copy of the header beside its own line, so
 * rowOf fills both, and a caller wanting one header takes it from one row.
 */
#include "PurchaseOrderDraftRows.h"

#include "Sql.h"

#include <QVariant>

namespace purchaseorderrows {

const DraftTable &draftTable()
{
    // Built on the first call and shared afterwards, so callers get a reference that lasts until
    // the program ends. The column list names the 27 columns of ordertable, including squantity
    // and stotal, which rowOf does not read back.
    static const DraftTable table{
        QStringLiteral("ordertable"), QStringLiteral("orderid"), QStringLiteral("mno"), QStringLiteral("orderid"),
        QStringLiteral("orderid"), PurchaseOrderDraft::prefix(),
        {QStringLiteral("mno"), QStringLiteral("orderid"), QStringLiteral("supplier"), QStringLiteral("type"),
         QStringLiteral("coin"), QStringLiteral("ordertime"), QStringLiteral("model"), QStringLiteral("company"),
         QStringLiteral("quantity"), QStringLiteral("unitprice"), QStringLiteral("total"), QStringLiteral("class"),
         QStringLiteral("units"), QStringLiteral("pack"), QStringLiteral("endtime"), QStringLiteral("remark"),
         QStringLiteral("telephone"), QStringLiteral("fax"), QStringLiteral("taskman"), QStringLiteral("orderman"),
         QStringLiteral("remark1"), QStringLiteral("remark2"), QStringLiteral("remark3"), QStringLiteral("remark4"),
         QStringLiteral("squantity"), QStringLiteral("stotal"), QStringLiteral("CoinType")}};
    return table;
}

namespace {

// Fields are looked up by name: a name absent from the record gives an invalid QVariant, hence 0
// or empty text rather than an error. Class, units, pack, endtime and the remarks keep their
// stored blanks.
Row rowOf(const QSqlRecord &q)
{
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString(); };
    Row r;
    r.mno = q.value(QStringLiteral("mno")).toInt();
    PurchaseOrderHeader &h = r.header;
    h.orderid = text("orderid").trimmed();
    h.ordertime = sql::dateText(q.value(QStringLiteral("ordertime")).toDate());
    h.supplier = text("supplier").trimmed();
    h.type = text("type").trimmed();
    h.coin = text("coin").trimmed();
    h.coinType = text("CoinType").trimmed();
    h.orderman = text("orderman").trimmed();
    h.taskman = text("taskman").trimmed();
    h.telephone = text("telephone").trimmed();
    h.fax = text("fax").trimmed();
    h.remarks = {text("remark1"), text("remark2"), text("remark3"), text("remark4")};
    PurchaseOrderLine &l = r.line;
    l.model = text("model").trimmed();
    l.company = text("company").trimmed();
    l.quantity = q.value(QStringLiteral("quantity")).toInt();
    l.unitprice = q.value(QStringLiteral("unitprice")).toDouble();
    l.total = q.value(QStringLiteral("total")).toDouble();
    l.bearingClass = text("class");
    l.units = text("units");
    l.pack = text("pack");
    l.endtime = text("endtime");
    l.remark = text("remark");
    return r;
}

} // namespace

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, rowOf);
}

} // namespace purchaseorderrows
