/*
 * Describes the returnsell table to the draft store and turns its records into pairs of header and
 * line. Loading a draft and posting it both go through rowsOf, so they read the columns by the
 * same rules. Each pair carries a complete header, because the table repeats it per line, and the
 * callers use the first one.
 */
#include "ReturnSellDraftRows.h"

#include "Sql.h"

#include <QVariant>

// The placeholder text counts as no number, with or without surrounding blanks.
bool ReturnSellHeader::isNew() const
{
    const QString number = returnsellid.trimmed();
    return number.isEmpty() || number == newReturnText();
}

namespace returnselldraftrows {

const DraftTable &draftTable()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. A column rowOf reads must be listed here, since a QSqlRecord answers an unknown name
    // with an invalid value that reads as empty text or 0. remark2, stotal and squantity are
    // written by the save but not listed, as nothing in rowOf reads them.
    static const DraftTable table{
        QStringLiteral("returnsell"),
        QStringLiteral("returnsellid"),
        QStringLiteral("mno"),
        QStringLiteral("returnsellid"),
        QStringLiteral("returnsellid"),
        QStringLiteral("RS_"),
        {QStringLiteral("mno"),        QStringLiteral("returnsellid"), QStringLiteral("sellid"),
         QStringLiteral("returnselltime"), QStringLiteral("taskman"),  QStringLiteral("client"),
         QStringLiteral("address"),    QStringLiteral("telephone"),    QStringLiteral("noth"),
         QStringLiteral("banknumber"), QStringLiteral("bankname"),     QStringLiteral("model"),
         QStringLiteral("company"),    QStringLiteral("unit"),         QStringLiteral("depot"),
         QStringLiteral("quantity"),   QStringLiteral("inprice"),      QStringLiteral("sumtotal"),
         QStringLiteral("stockid"),    QStringLiteral("remark1"),      QStringLiteral("remark3"),
         QStringLiteral("qrate"),      QStringLiteral("seid"),         QStringLiteral("sequantity")}};
    return table;
}

namespace {

Row rowOf(const QSqlRecord &q)
{
    const auto text = [&q](const char *column) { return q.value(QLatin1String(column)).toString(); };
    // A NULL or a text that is no number becomes 0, which the posting then refuses for quantity
    // and seid.
    const auto whole = [&q](const char *column) { return q.value(QLatin1String(column)).toInt(); };
    Row r;
    r.mno = whole("mno");
    ReturnSellHeader &h = r.header;
    h.returnsellid = text("returnsellid").trimmed();
    h.sellid = text("sellid").trimmed();
    h.returnselltime = sql::dateText(q.value(QStringLiteral("returnselltime")).toDate());
    h.taskman = text("taskman").trimmed();
    // The preparer is kept in remark3; the user's remark is in remark1.
    h.preparer = text("remark3");
    h.client = text("client").trimmed();
    h.address = text("address");
    h.telephone = text("telephone");
    h.noth = text("noth");
    h.banknumber = text("banknumber");
    h.bankname = text("bankname");
    h.remark = text("remark1");
    h.qrate = text("qrate").trimmed();
    ReturnSellLine &l = r.line;
    l.model = text("model").trimmed();
    l.company = text("company").trimmed();
    l.unit = text("unit");
    l.depot = text("depot").trimmed();
    l.quantity = whole("quantity");
    l.inprice = q.value(QStringLiteral("inprice")).toDouble();
    l.sumtotal = q.value(QStringLiteral("sumtotal")).toDouble();
    // One client column serves both the header and the line.
    l.client = h.client;
    l.stockid = text("stockid").trimmed();
    l.sequantity = whole("sequantity");
    l.seid = whole("seid");
    return r;
}

} // namespace

QList<Row> rowsOf(const QList<QSqlRecord> &records)
{
    return rowsFrom(records, rowOf);
}

} // namespace returnselldraftrows
