/*
 * Holds the one description of quotetable and turns its records into header and line structures.
 * Load passes the description to DraftStore and the records that come back to rowsOf; filing and
 * printing use the same column list, so a change to it reaches all of them.
 */
#include "QuoteDraftRows.h"

#include "Sql.h"

#include <QVariant>

namespace quotedraftrows {

const DraftTable &draftTable()
{
    // Built once, on the first call, and valid until the program ends, so callers may keep the
    // reference. The initialiser is positional: "quoteid" fills three members, told apart by place
    // alone. A column missing from the list would be read by rowOf as empty text or 0.
    static const DraftTable table{
        QStringLiteral("quotetable"), QStringLiteral("quoteid"), QStringLiteral("mno"),
        QStringLiteral("quoteid"),    QStringLiteral("quoteid"), QuoteDraft::prefix(),
        {QStringLiteral("mno"),      QStringLiteral("quoteid"),  QStringLiteral("client"),
         QStringLiteral("address"),  QStringLiteral("telephone"), QStringLiteral("fax"),
         QStringLiteral("taskman"),  QStringLiteral("quotetime"), QStringLiteral("quoteman"),
         QStringLiteral("model"),    QStringLiteral("company"),  QStringLiteral("unit"),
         QStringLiteral("quantity"), QStringLiteral("price"),    QStringLiteral("total"),
         QStringLiteral("pack"),     QStringLiteral("remark"),   QStringLiteral("remark1"),
         QStringLiteral("remark2"),  QStringLiteral("remark3")}};
    return table;
}

namespace {

// Names, model, brand and number are trimmed; address, phone data, unit, package and remarks stay
// as stored. A NULL number reads as 0.
Row rowOf(const QSqlRecord &q)
{
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString(); };
    Row r;
    r.mno = q.value(QStringLiteral("mno")).toInt();
    QuoteHeader &h = r.header;
    h.quoteid = text("quoteid").trimmed();
    h.quotetime = sql::dateText(q.value(QStringLiteral("quotetime")).toDate());
    h.client = text("client").trimmed();
    h.quoteman = text("quoteman").trimmed();
    h.taskman = text("taskman").trimmed();
    h.address = text("address");
    h.telephone = text("telephone");
    h.fax = text("fax");
    h.remark1 = text("remark1");
    h.remark2 = text("remark2");
    h.remark3 = text("remark3");
    QuoteLine &l = r.line;
    l.model = text("model").trimmed();
    l.company = text("company").trimmed();
    l.unit = text("unit");
    l.quantity = q.value(QStringLiteral("quantity")).toInt();
    l.price = q.value(QStringLiteral("price")).toDouble();
    // The stored total is taken as it is, not worked out again.
    l.total = q.value(QStringLiteral("total")).toDouble();
    l.pack = text("pack");
    l.remark = text("remark");
    return r;
}

} // namespace

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, rowOf);
}

} // namespace quotedraftrows
