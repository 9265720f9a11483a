/*
 * Describes returntable to the draft store and turns the records it returns into typed rows. The
 * column list and rowOf() belong together: the table description names the columns, and rowOf()
 * reads them back by name into a header and a line.
 */
#include "PurchaseReturnDraftRows.h"

#include "Sql.h"

#include <QVariant>

namespace purchasereturnrows {

const DraftTable &draftTable()
{
    // A column that rowOf() reads has to be in this list. The sums squantity and stotal are
    // written by a save but not read back, so they are not listed. The static is built on the
    // first call and shared by later ones, which lets callers keep the reference.
    static const DraftTable table{QStringLiteral("returntable"), QStringLiteral("returnid"), QStringLiteral("mno"),
                                  QStringLiteral("returnid"),    QStringLiteral("returnid"), PurchaseReturnDraft::prefix(), {
        QStringLiteral("mno"),      QStringLiteral("returnid"), QStringLiteral("returntime"), QStringLiteral("stockno"),
        QStringLiteral("supplier"), QStringLiteral("model"),    QStringLiteral("company"),    QStringLiteral("unit"),
        QStringLiteral("quantity"), QStringLiteral("price"),    QStringLiteral("pack"),       QStringLiteral("depot"),
        QStringLiteral("total"),    QStringLiteral("taskman"),  QStringLiteral("remark"),     QStringLiteral("stquantity"),
        QStringLiteral("restquantity"), QStringLiteral("stid")}};
    return table;
}

namespace {

Row rowOf(const QSqlRecord &q)
{
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString(); };
    const auto whole = [&q](const char *column) { return q.value(QLatin1String(column)).toInt(); };
    Row r;
    r.mno = whole("mno");
    PurchaseReturnHeader &h = r.header;
    h.returnid = text("returnid").trimmed();
    // Passing through QDate gives the text form the window and the posting expect, whatever type
    // the driver delivers.
    h.returntime = sql::dateText(q.value(QStringLiteral("returntime")).toDate());
    h.stockno = text("stockno").trimmed();
    h.supplier = text("supplier").trimmed();
    h.remark = text("remark");
    PurchaseReturnLine &l = r.line;
    // Copied from the header, which is already trimmed, so header and line cannot differ in
    // blanks.
    l.supplier = h.supplier;
    l.model = text("model").trimmed();
    l.company = text("company").trimmed();
    l.unit = text("unit");
    l.quantity = whole("quantity");
    l.price = q.value(QStringLiteral("price")).toDouble();
    l.pack = text("pack");
    l.depot = text("depot").trimmed();
    l.total = q.value(QStringLiteral("total")).toDouble();
    l.taskman = text("taskman");
    l.restquantity = whole("restquantity");
    l.stquantity = whole("stquantity");
    l.stid = whole("stid");
    return r;
}

} // namespace

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, rowOf);
}

} // namespace purchasereturnrows
