/*
 * Moves receiving lines between query records, the in-memory Row, and the column lists, ledger
 * rows and stock lots made from it. A record becomes a Row through RowFields, which trims the keys
 * on reading; the ledger writer and the lot builder lean on that and trim only what the reader may
 * have left as stored, while the draft writer trims its keys itself. Nothing is kept between
 * calls, and only the ledger insert touches the database. Columns and members are paired by hand,
 * so a new column has to be added to the list, the reader and each writer that stores it.
 */
#include "ReceivingLedgerRows.h"

#include "DraftStore.h"
#include "RowFields.h"
#include "Sql.h"

#include <QVariant>

namespace receivingrows {

// The list covers the names rowOf asks for. If one were dropped here, a record selected by this
// list would lack it, and QSqlRecord::value would answer with an invalid QVariant that reads as 0
// or an empty text instead of failing.
QStringList columns()
{
    QStringList list;
    for (const char *c : {"mno", "stockno", "supplier", "type", "coin", "cost", "telephone", "address", "fax",
                          "model", "company", "quantity", "depot", "unit", "pack", "class", "price", "rate",
                          "inprice", "pricecost", "retail", "job", "minprice", "total", "taskman", "costtotal",
                          "stocktime", "inquantity"})
        list << QLatin1String(c);
    return list;
}

// Keys are trimmed in either mode; the mode decides only about the columns read with text(), such
// as type, telephone and unit. A null number column reads as 0, because QVariant's conversions
// give 0 when there is nothing to convert.
Row rowOf(const QSqlRecord &q, Trim trim)
{
    // RowFields keeps a reference to the record, so it must not outlive q; here both are used only
    // within this call.
    const RowFields f(q, trim == Trim::All);
    Row r;
    r.mno = f.whole("mno");
    ReceivingRowHeader &h = r.header;
    h.stockno = f.key("stockno");
    h.supplier = f.key("supplier");
    h.type = f.text("type");
    h.coin = f.key("coin");
    h.cost = f.number("cost");
    h.telephone = f.text("telephone");
    h.address = f.text("address");
    h.fax = f.text("fax");
    ReceivingLine &l = r.line;
    l.model = f.key("model");
    l.company = f.key("company");
    l.quantity = f.whole("quantity");
    l.depot = f.key("depot");
    l.unit = f.text("unit");
    l.pack = f.text("pack");
    l.bearingClass = f.text("class");
    l.inquantity = f.whole("inquantity");
    l.price = f.number("price");
    l.rate = f.number("rate");
    l.inprice = f.number("inprice");
    l.pricecost = f.number("pricecost");
    l.retail = f.number("retail");
    l.job = f.number("job");
    l.minprice = f.number("minprice");
    l.taskman = f.text("taskman");
    l.total = f.number("total");
    l.costtotal = f.number("costtotal");
    // A null date becomes an invalid QDate, which is how ReceivingLine marks an empty date cell.
    l.stocktime = f.value("stocktime").toDate();
    return r;
}

// Binds the trim mode to rowOf, so that rowsFrom gets a function of the record alone.
QList<Row> rowsOf(const QList<QSqlRecord> &records, Trim trim)
{
    return rowsFrom(records, [trim](const QSqlRecord &q) { return rowOf(q, trim); });
}

// inprice is paired with total because both are in local currency: 10 pieces at a price of 2 and a
// rate of 6.8 have an inprice of 13.6 and a total of 136. The price of 2 is in the document's
// currency and would not multiply up to that total, so it goes among the figures. The quantity is
// the purchased one, not inquantity, since the total is reckoned on it.
postedamount::Line amountLine(const ReceivingLine &l)
{
    postedamount::Line line;
    line.model = l.model;
    line.quantity = l.quantity;
    line.priced = {{l.inprice, l.total}};
    line.figures = {l.price, l.rate, l.pricecost, l.retail, l.job, l.minprice, l.costtotal};
    return line;
}

// stotal and squantity are stored as passed in; nothing is added up here, so the caller works them
// out over the whole document. rowOf does not read these two back.
sql::ColumnValues draftColumns(const ReceivingRowHeader &header, const ReceivingLine &line, double stotal,
                               int squantity)
{
    return {{QStringLiteral("supplier"), header.supplier.trimmed()},
            {QStringLiteral("type"), header.type.trimmed()},
            {QStringLiteral("coin"), header.coin.trimmed()},
            {QStringLiteral("cost"), header.cost},
            {QStringLiteral("telephone"), header.telephone},
            {QStringLiteral("address"), header.address},
            {QStringLiteral("fax"), header.fax},
            {QStringLiteral("stotal"), stotal},
            {QStringLiteral("squantity"), squantity},
            {QStringLiteral("model"), line.model.trimmed()},
            {QStringLiteral("company"), line.company.trimmed()},
            {QStringLiteral("depot"), line.depot.trimmed()},
            {QStringLiteral("unit"), line.unit},
            {QStringLiteral("pack"), line.pack},
            {QStringLiteral("class"), line.bearingClass},
            {QStringLiteral("quantity"), line.quantity},
            {QStringLiteral("inquantity"), line.inquantity},
            {QStringLiteral("price"), line.price},
            {QStringLiteral("rate"), line.rate},
            {QStringLiteral("inprice"), line.inprice},
            {QStringLiteral("pricecost"), line.pricecost},
            {QStringLiteral("retail"), line.retail},
            {QStringLiteral("job"), line.job},
            {QStringLiteral("minprice"), line.minprice},
            {QStringLiteral("taskman"), line.taskman},
            {QStringLiteral("total"), line.total},
            {QStringLiteral("costtotal"), line.costtotal},
            {QStringLiteral("stocktime"), sql::dateText(line.stocktime)}};
}

// Only the type is trimmed here: the keys were trimmed when rowOf built the row, but type is read
// as text and keeps its spaces under Trim::Keys. A Row filled in some other way has its keys
// stored exactly as they stand.
void insertLedgerRow(Database &db, const QString &ledger, const Row &r)
{
    const ReceivingRowHeader &h = r.header;
    const ReceivingLine &l = r.line;
    sql::insertRow(db, ledger,
                   {{QStringLiteral("stockno"), h.stockno},
                    {QStringLiteral("supplier"), h.supplier},
                    {QStringLiteral("type"), h.type.trimmed()},
                    {QStringLiteral("coin"), h.coin},
                    {QStringLiteral("cost"), h.cost},
                    {QStringLiteral("telephone"), h.telephone},
                    {QStringLiteral("address"), h.address},
                    {QStringLiteral("fax"), h.fax},
                    {QStringLiteral("model"), l.model},
                    {QStringLiteral("company"), l.company},
                    {QStringLiteral("quantity"), l.quantity},
                    {QStringLiteral("depot"), l.depot},
                    {QStringLiteral("unit"), l.unit},
                    {QStringLiteral("pack"), l.pack},
                    {QStringLiteral("class"), l.bearingClass},
                    {QStringLiteral("inquantity"), l.inquantity},
                    {QStringLiteral("price"), l.price},
                    {QStringLiteral("rate"), l.rate},
                    {QStringLiteral("inprice"), l.inprice},
                    {QStringLiteral("pricecost"), l.pricecost},
                    {QStringLiteral("retail"), l.retail},
                    {QStringLiteral("job"), l.job},
                    {QStringLiteral("minprice"), l.minprice},
                    {QStringLiteral("taskman"), l.taskman},
                    {QStringLiteral("total"), l.total},
                    {QStringLiteral("costtotal"), l.costtotal},
                    {QStringLiteral("stocktime"), sql::dateText(l.stocktime)},
                    {QStringLiteral("alquantity"), 0},
                    {QStringLiteral("stid"), r.mno}});
}

// The lot gets the same line number as stid that insertLedgerRow writes, so document number and
// line lead from one to the other. Telephone, address and fax are trimmed here because a read with
// Trim::Keys leaves their spaces in.
NewStockLot lotOf(const Row &r)
{
    const ReceivingRowHeader &h = r.header;
    const ReceivingLine &l = r.line;
    NewStockLot lot;
    lot.stockid = h.stockno;
    lot.stid = r.mno;
    lot.stock = {l.model, l.company, l.depot};
    lot.supplier = h.supplier;
    lot.taskman = l.taskman;
    lot.telephone = h.telephone.trimmed();
    lot.address = h.address.trimmed();
    lot.fax = h.fax.trimmed();
    lot.bearingClass = l.bearingClass;
    lot.unit = l.unit;
    lot.pack = l.pack;
    lot.coinType = h.coin;
    lot.rate = l.rate;
    lot.price = l.price;
    lot.inprice = l.inprice;
    lot.pricecost = l.pricecost;
    lot.retail = l.retail;
    lot.job = l.job;
    lot.minprice = l.minprice;
    // The lot holds what was taken into stock, not what was purchased: with 10 bought and 8 taken
    // in, it opens with 8, while total remains the amount for all 10.
    lot.quantity = l.inquantity;
    lot.total = l.total;
    lot.stocktime = l.stocktime;
    return lot;
}

} // namespace receivingrows
