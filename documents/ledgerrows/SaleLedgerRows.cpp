/*
 * Reads the stored rows of the selling documents into header and line, and prepares them for the
 * draft and the ledger. Reading trims the keys, and the ledger insert relies on that, while the
 * draft writer trims its keys itself because its values need not come from a read. Profit and
 * qrate are handed to the ledger insert separately and take the place of those in the row. No
 * state is held between calls, and the ledger insert alone reaches the database.
 */
#include "SaleLedgerRows.h"

#include "DraftStore.h"
#include "RowFields.h"
#include "Sql.h"

#include <QVariant>

namespace salerows {

// These names have to match the ones rowOf reads; one missing from the record would read as 0 or
// empty without an error. dtotal, stotal and squantity, which draftColumns writes, are not among
// them.
QStringList columns()
{
    QStringList list;
    for (const char *c : {"mno", "sellid", "selltime", "client", "taskman", "address", "telephone", "noth",
                          "banknumber", "bankname", "addressing", "calling", "model", "units", "company", "class",
                          "depot", "quantity", "inprice", "noprice", "yesprice", "total", "sumtotal", "selltotal",
                          "taxtotal", "stockid", "remark1", "remark2", "types", "qrate"})
        list << QLatin1String(c);
    return list;
}

namespace {

// Private to this source; callers get rows through rowsOf. As in the receiving rows, the trim mode
// affects only the columns read with text().
Row rowOf(const QSqlRecord &q, Trim trim)
{
    const RowFields f(q, trim == Trim::All);
    Row r;
    r.mno = f.whole("mno");
    SaleRowHeader &h = r.header;
    h.sellid = f.key("sellid");
    // The sale date is turned into text at once, so both writers pass the header's value on
    // without converting it again.
    h.selltime = sql::dateText(f.value("selltime").toDate());
    h.client = f.key("client");
    h.taskman = f.key("taskman");
    h.address = f.text("address");
    h.telephone = f.text("telephone");
    h.noth = f.text("noth");
    h.banknumber = f.text("banknumber");
    h.bankname = f.text("bankname");
    h.addressing = f.text("addressing");
    h.calling = f.text("calling");
    h.types = f.text("types");
    // qrate stays a trimmed text and is not converted to a number.
    h.qrate = f.key("qrate");
    h.remark1 = f.text("remark1");
    h.remark2 = f.text("remark2");
    SaleRowLine &l = r.line;
    l.model = f.key("model");
    l.company = f.key("company");
    l.units = f.text("units");
    l.bearingClass = f.text("class");
    l.depot = f.key("depot");
    l.quantity = f.whole("quantity");
    l.inprice = f.number("inprice");
    l.noprice = f.number("noprice");
    l.yesprice = f.number("yesprice");
    l.total = f.number("total");
    l.sumtotal = f.number("sumtotal");
    l.selltotal = f.number("selltotal");
    l.taxtotal = f.number("taxtotal");
    // Read as text, not as a key, so under a mode other than Trim::All the lot reference keeps any
    // spaces it was stored with.
    l.stockid = f.text("stockid");
    return r;
}

} // namespace

// The trim mode is fixed for the whole list, so the lines of one document are read alike.
QList<Row> rowsOf(const QList<QSqlRecord> &records, Trim trim)
{
    return rowsFrom(records, [trim](const QSqlRecord &q) { return rowOf(q, trim); });
}

postedamount::Line amountLine(const SaleRowLine &l)
{
    postedamount::Line line;
    line.model = l.model;
    line.quantity = l.quantity;
    line.priced = {{l.yesprice, l.sumtotal}, {l.noprice, l.total}};
    line.figures = {l.inprice, l.selltotal, l.taxtotal};
    return line;
}

// The document number and the line number are not in the list, so the caller has to add them.
// Client, taskman, model, brand and warehouse are stored trimmed, the rest as given. dtotal
// arrives as text and stotal as a number; both are stored as passed, with no sum made here.
sql::ColumnValues draftColumns(const SaleRowHeader &header, const SaleRowLine &line, const QString &dtotal,
                               double stotal, int squantity)
{
    return {{QStringLiteral("selltime"), header.selltime},
            {QStringLiteral("client"), header.client.trimmed()},
            {QStringLiteral("taskman"), header.taskman.trimmed()},
            {QStringLiteral("address"), header.address},
            {QStringLiteral("telephone"), header.telephone},
            {QStringLiteral("noth"), header.noth},
            {QStringLiteral("banknumber"), header.banknumber},
            {QStringLiteral("bankname"), header.bankname},
            {QStringLiteral("addressing"), header.addressing},
            {QStringLiteral("calling"), header.calling},
            {QStringLiteral("types"), header.types},
            {QStringLiteral("qrate"), header.qrate},
            {QStringLiteral("remark1"), header.remark1},
            {QStringLiteral("remark2"), header.remark2},
            {QStringLiteral("model"), line.model.trimmed()},
            {QStringLiteral("company"), line.company.trimmed()},
            {QStringLiteral("units"), line.units},
            {QStringLiteral("class"), line.bearingClass},
            {QStringLiteral("depot"), line.depot.trimmed()},
            {QStringLiteral("quantity"), line.quantity},
            {QStringLiteral("inprice"), line.inprice},
            {QStringLiteral("noprice"), line.noprice},
            {QStringLiteral("yesprice"), line.yesprice},
            {QStringLiteral("total"), line.total},
            {QStringLiteral("sumtotal"), line.sumtotal},
            {QStringLiteral("selltotal"), line.selltotal},
            {QStringLiteral("taxtotal"), line.taxtotal},
            {QStringLiteral("stockid"), line.stockid},
            {QStringLiteral("dtotal"), dtotal},
            {QStringLiteral("stotal"), stotal},
            {QStringLiteral("squantity"), squantity}};
}

// qrate and profit come from the arguments: the row's own qrate and selltotal are not used, so the
// caller decides what the ledger records. The draft's units column is called unit in the ledger,
// and types is not carried over. Nothing is trimmed, so the row should come from rowsOf.
void insertLedgerRow(Database &db, const Ledger &ledger, const Row &r, const QString &qrate, double profit)
{
    const SaleRowHeader &h = r.header;
    const SaleRowLine &l = r.line;
    sql::ColumnValues row{{QStringLiteral("sellid"), h.sellid},
                          {QStringLiteral("selltime"), h.selltime},
                          {QStringLiteral("client"), h.client},
                          {QStringLiteral("taskman"), h.taskman},
                          {QStringLiteral("address"), h.address},
                          {QStringLiteral("telephone"), h.telephone},
                          {QStringLiteral("noth"), h.noth},
                          {QStringLiteral("banknumber"), h.banknumber},
                          {QStringLiteral("bankname"), h.bankname},
                          {QStringLiteral("addressing"), h.addressing},
                          {QStringLiteral("calling"), h.calling},
                          {QStringLiteral("model"), l.model},
                          {QStringLiteral("unit"), l.units},
                          {QStringLiteral("company"), l.company},
                          {QStringLiteral("class"), l.bearingClass},
                          {QStringLiteral("depot"), l.depot},
                          {QStringLiteral("quantity"), l.quantity},
                          {QStringLiteral("inprice"), l.inprice},
                          {QStringLiteral("noprice"), l.noprice},
                          {QStringLiteral("yesprice"), l.yesprice},
                          {QStringLiteral("total"), l.total},
                          {QStringLiteral("sumtotal"), l.sumtotal},
                          {QStringLiteral("selltotal"), profit},
                          {QStringLiteral("taxtotal"), l.taxtotal},
                          {QStringLiteral("stockid"), l.stockid},
                          {QStringLiteral("alquantity"), 0},
                          {QStringLiteral("remark1"), h.remark1},
                          {QStringLiteral("remark2"), h.remark2},
                          {QStringLiteral("qrate"), qrate}};
    // The line number is added only for a ledger that keeps it, since an insert naming a column
    // the table does not have would fail.
    if (ledger.keepsLineNumber)
        row.append({QStringLiteral("seid"), r.mno});
    sql::insertRow(db, ledger.table, row);
}

} // namespace salerows
