/*
 * Describes inquiretable to the draft store and converts its records into typed rows. rowsOf sends
 * each record through rowOf, which splits it into line number, header and line. The header is
 * therefore filled anew for every row, and callers may take it from whichever row they hold.
 */
#include "InquiryDraftRows.h"

#include "Sql.h"

#include <QVariant>

namespace inquiryrows {

const DraftTable &draftTable()
{
    // inquireid appears first as the number column of the drafts, then as the name of the counter
    // table and of that table's column. id is the line number within an inquiry. The list has to
    // cover every column rowOf reads, because a field absent from a record yields an empty text or
    // 0 without an error.
    static const DraftTable table{
        QStringLiteral("inquiretable"), QStringLiteral("inquireid"), QStringLiteral("id"), QStringLiteral("inquireid"),
        QStringLiteral("inquireid"), InquiryDraft::prefix(),
        {QStringLiteral("id"), QStringLiteral("inquireid"), QStringLiteral("supplier"), QStringLiteral("inquiretime"),
         QStringLiteral("model"), QStringLiteral("company"), QStringLiteral("quantity"), QStringLiteral("pack"),
         QStringLiteral("unit"), QStringLiteral("remark"), QStringLiteral("inquireman"), QStringLiteral("taskman"),
         QStringLiteral("telephone"), QStringLiteral("fax"), QStringLiteral("address"), QStringLiteral("remark1"),
         QStringLiteral("remark2"), QStringLiteral("remark3")}};
    return table;
}

namespace {

Row rowOf(const QSqlRecord &q)
{
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString(); };
    Row r;
    r.id = q.value(QStringLiteral("id")).toInt();
    InquiryHeader &h = r.header;
    h.inquireid = text("inquireid").trimmed();
    // Converted from a date to text because the header holds the date in the form the window shows
    // and save parses.
    h.inquiretime = sql::dateText(q.value(QStringLiteral("inquiretime")).toDate());
    h.supplier = text("supplier").trimmed();
    h.inquireman = text("inquireman").trimmed();
    h.taskman = text("taskman").trimmed();
    h.telephone = text("telephone").trimmed();
    h.fax = text("fax").trimmed();
    h.address = text("address").trimmed();
    // The order matters, since saving writes entries 0, 1 and 2 back to remark1, remark2 and
    // remark3.
    h.remarks = {text("remark1"), text("remark2"), text("remark3")};
    InquiryLine &l = r.line;
    l.model = text("model").trimmed();
    l.company = text("company").trimmed();
    l.quantity = q.value(QStringLiteral("quantity")).toInt();
    l.pack = text("pack");
    l.unit = text("unit");
    l.remark = text("remark");
    return r;
}

} // namespace

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, rowOf);
}

} // namespace inquiryrows
