#include "SellDraftRows.h"

#include "Sql.h"

#include <QVariant>


namespace selldraftrows {

const DraftTable &draftTable()
{
    static const DraftTable table{QStringLiteral("selltable"), QStringLiteral("sellid"), QStringLiteral("mno"),
                                  QStringLiteral("sellid"),    QStringLiteral("sellid"), SellDraft::prefix(), {

        QStringLiteral("mno"),        QStringLiteral("sellid"),    QStringLiteral("selltime"), QStringLiteral("client"),
        QStringLiteral("taskman"),    QStringLiteral("address"),   QStringLiteral("telephone"), QStringLiteral("noth"),
        QStringLiteral("banknumber"), QStringLiteral("bankname"),  QStringLiteral("addressing"), QStringLiteral("calling"),
        QStringLiteral("model"),      QStringLiteral("units"),     QStringLiteral("company"),  QStringLiteral("class"),
        QStringLiteral("depot"),      QStringLiteral("quantity"),  QStringLiteral("inprice"),  QStringLiteral("noprice"),
        QStringLiteral("yesprice"),   QStringLiteral("total"),     QStringLiteral("sumtotal"), QStringLiteral("selltotal"),
        QStringLiteral("taxtotal"),   QStringLiteral("stockid"),   QStringLiteral("remark1"),  QStringLiteral("remark2"),
        QStringLiteral("types"),      QStringLiteral("qrate")}};
    return table;
}

namespace {

Row rowOf(const QSqlRecord &q)
{
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString(); };
    const auto number = [&q](const char *column) { return q.value(QLatin1String(column)).toDouble(); };
    Row r;
    r.mno = q.value(QStringLiteral("mno")).toInt();
    SellHeader &h = r.header;
    h.sellid = text("sellid").trimmed();
    h.selltime = sql::dateText(q.value(QStringLiteral("selltime")).toDate());
    h.client = text("client").trimmed();
    h.taskman = text("taskman").trimmed();
    h.preparer = text("remark2");
    h.address = text("address");
    h.telephone = text("telephone");
    h.noth = text("noth");
    h.banknumber = text("banknumber");
    h.bankname = text("bankname");
    h.addressing = text("addressing");
    h.calling = text("calling");
    h.types = text("types");
    h.remark = text("remark1");
    r.qrate = text("qrate").trimmed();
    SellLine &l = r.line;
    l.model = text("model").trimmed();
    l.units = text("units");
    l.company = text("company").trimmed();
    l.bearingClass = text("class");
    l.depot = text("depot").trimmed();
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

} // namespace selldraftrows
