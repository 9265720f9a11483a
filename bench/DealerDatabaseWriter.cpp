/*
 * Writes a DealerHistory, held in memory as lists that refer to each other by index, into the
 * tables of Pelodrin. Each write method sets up one BulkInsert per table and a ChunkedTransaction
 * over them, walks its part of the history, resolves the indexes to names and commits.
 * tableHoldingRows() tells whether the target is empty; dropIndexes() belongs before the writing,
 * and buildIndexes(), analyze() and finish() after it, in that order. Some amounts are worked out
 * in more than one method, so a formula changed in one must change in the others.
 */
#include "DealerDatabaseWriter.h"

#include "BulkInsert.h"
#include "Database.h"
#include "DealerHistory.h"
#include "DbTransaction.h"
#include "PelodrinSchema.h"
#include "SchemaCatalogue.h"
#include "Sql.h"

#include <cmath>

namespace {

// tableHoldingRows() and dropIndexes() both walk this list, so a table newly filled by a write
// method has to be added here too. Each name must also be known to pelodrinSchema(), because
// dropIndexes() uses the result of find() directly.
const QStringList &filledTables()
{
    static const QStringList all{"suppliertable2", "clienttable2", "BearingChinaType", "storage", "stockid",
                                 "stocktable2", "storagedetail", "stockfinance", "stocksupplier", "sellid",
                                 "selltable2", "selldetail", "sellfinance", "sellclient", "movestockid",
                                 "movestocktable2", "returnid", "returntable2", "returnsellid", "returnsell2",
                                 "movesellid", "moveselltable2", "Inventoryid", "Inventorytable2", "loanid",
                                 "loantable2", "returnloanid", "returnloan2", "sellpay", "sellpayment", "payno",
                                 "stockpayment"};
    return all;
}

// Splits a column list written as one string. The order of the names fixes the order of the values
// in the matching add() calls, so the two have to be changed together; BulkInsert compares just
// the counts.
QStringList names(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Rounds an amount to two places by way of a whole number: 12.346 becomes 1234.6, then 1235, then
// 12.35.
double round2(double v)
{
    return std::round(v * 100) / 100;
}

// The price without the 17 % tax, to four places, as the sales postings keep it.
double netPrice(double yesprice)
{
    // 11.70 gives 10.0000 and 10.00 gives 8.5470.
    return std::round(yesprice / 1.17 * 10000) / 10000;
}

QString dateText(const QDate &day)
{
    return sql::dateText(day);
}

const QString kUnit = QString::fromUtf8("套");
const QString kPack = QString::fromUtf8("纸盒");
const QString kInvoice = QString::fromUtf8("税票");
const QString kCurrency = QString::fromUtf8("人民币");

} // namespace

DealerDatabaseWriter::DealerDatabaseWriter(Database &db)
    : m_db(db)
{
}

// Asks each table for a single row, which keeps a large table from being read through. SELECT 1
// yields a valid value as soon as a row exists. The first such table in the order of
// filledTables() is returned, or an empty string when none of them holds rows.
QString DealerDatabaseWriter::tableHoldingRows()
{
    for (const QString &table : filledTables()) {
        if (sql::scalar(m_db, m_db.dialect().limitRows(QStringLiteral("SELECT 1 FROM ") + table, 1)).isValid())
            return table;
    }
    return {};
}

// Without indexes the inserts are spared their upkeep row by row; buildIndexes() makes them again
// afterwards. Just the indexes listed in the catalogue are dropped, and IF EXISTS lets this run on
// a database that lacks some of them.
void DealerDatabaseWriter::dropIndexes()
{
    for (const QString &table : filledTables()) {
        for (const IndexDef &index : pelodrinSchema().find(table)->indexes)
            sql::exec(m_db, QStringLiteral("DROP INDEX IF EXISTS ") + index.name);
    }
}

void DealerDatabaseWriter::writeMasterData(const DealerHistory &h)
{
    const QString dept = QString::fromUtf8("销售部");
    // The two party tables use the address columns the other way round: suppliertable2 keeps the
    // region in addressing and the street in address, clienttable2 the region in address and the
    // street in addressing.
    BulkInsert suppliers(m_db, QStringLiteral("suppliertable2"),
                         names("calling addressing taskman name address telephone noth bankname banknumber postcode "
                               "department fax cash honortotal suppid ArrearCash"));
    BulkInsert customers(m_db, QStringLiteral("clienttable2"),
                         names("calling address name addressing telephone noth bankname banknumber postcode "
                               "department taskman fax cash honortotal clientid ArrearCash"));
    BulkInsert models(m_db, QStringLiteral("BearingChinaType"), names("XH PP NJ WJ K ZL JG BHSJG ID"));
    BulkInsert totals(m_db, QStringLiteral("storage"),
                      names("model company unit pack depot quantity lowquantity highquantity"));
    // Declared after the inserts it points to, so it is destroyed before them. At each commit they
    // are flushed in the order of this list.
    ChunkedTransaction transaction(m_db, {&suppliers, &customers, &models, &totals});

    for (const Party &p : h.suppliers) {
        suppliers.add({p.industry, p.region, DealerHistory::staff().first(), p.name, p.street, p.telephone, p.taxNumber,
                       p.bankName, p.bankAccount, QStringLiteral("100000"), dept, p.telephone, 90.0, 0.0, p.id,
                       p.openBalance});
        // Counted after add(), because added() may flush and commit at once and the row has to be
        // among those pending by then.
        transaction.added();
    }
    for (const Party &p : h.customers) {
        customers.add({p.industry, p.region, p.name, p.street, p.telephone, p.taxNumber, p.bankName, p.bankAccount,
                       QStringLiteral("100000"), dept, DealerHistory::staff().first(), p.telephone, 60.0, p.creditLimit,
                       p.id, p.openBalance});
        transaction.added();
    }
    // One row for each brand of each model, with ID running on from 1 across all models. A bore of
    // 25 gives WJ 50, K 18 (17.5 rounded) and ZL 0.33 (0.3125 + 0.02 rounded); a price of 117
    // gives BHSJG 100.
    int id = 0;
    for (int m = 0; m < int(h.models.size()); ++m) {
        const BearingModel &model = h.models[m];
        for (int brand : h.modelBrands[m]) {
            const double price = round2(model.listPrice * h.brandFactor(brand));
            models.add({model.name, DealerHistory::brands().at(brand), double(model.bore), model.bore * 2.0,
                        std::round(model.bore * 0.5 + 5), round2(0.01 * model.bore * model.bore / 20 + 0.02), price,
                        round2(price / 1.17), ++id});
            transaction.added();
        }
    }
    // Adds up what is left per stock key over its lots. Units out on loan are part of this sum,
    // whereas storagedetail splits them off into loanquantity. A key without lots still gets its
    // row, with quantity 0.
    std::vector<qint64> left(h.keys.size(), 0);
    for (const StockLot &lot : h.lots)
        left[lot.key] += lot.left;
    for (int k = 0; k < int(h.keys.size()); ++k) {
        const StockKey &key = h.keys[k];
        totals.add({h.models[key.model].name, DealerHistory::brands().at(key.brand), kUnit, kPack,
                    DealerHistory::depots().at(key.depot), left[k], 10, 1000});
        transaction.added();
    }
    transaction.commit();
}

// A purchased lot goes to storagedetail, stocktable2, stockfinance and stocksupplier, a lot
// transferred in to storagedetail and movestocktable2. The number tables are filled from the
// receipts instead of the lots, since several lots can share one receipt and its number is wanted
// there once.
void DealerDatabaseWriter::writeReceipts(const DealerHistory &h)
{
    BulkInsert numbers(m_db, QStringLiteral("stockid"), {QStringLiteral("stockno")});
    BulkInsert ledger(m_db, QStringLiteral("stocktable2"),
                      names("stockno supplier type coin cost model company quantity depot unit pack class inquantity "
                            "price rate inprice pricecost retail job minprice taskman total costtotal stocktime "
                            "telephone address fax alquantity stid"));
    BulkInsert lots(m_db, QStringLiteral("storagedetail"),
                    names("stockid supplier model class rate pricecost price inprice minprice job retail unit company "
                          "depot quantity total stocktime taskman telephone address fax loanquantity pack stid CoinType"));
    BulkInsert payables(m_db, QStringLiteral("stockfinance"),
                        names("fax address telephone stockno supplier type model company quantity price taskman total "
                              "stocktime alreadytotal owetotal tax stid"));
    BulkInsert journal(m_db, QStringLiteral("stocksupplier"),
                       names("srid supplier model company quantity depot price taskman total srtime"));
    // Goods from another branch: their own numbers and ledger, no payable.
    BulkInsert transferNumbers(m_db, QStringLiteral("movestockid"), {QStringLiteral("movestockid")});
    BulkInsert transferLedger(m_db, QStringLiteral("movestocktable2"),
                              names("stockno supplier type coin cost telephone address fax model company quantity "
                                    "depot unit pack class inquantity price rate inprice pricecost retail job minprice "
                                    "taskman total costtotal stocktime alquantity stid"));
    ChunkedTransaction transaction(m_db, {&numbers, &ledger, &lots, &payables, &journal, &transferNumbers,
                                          &transferLedger});

    for (const Receipt &r : h.receipts) {
        (r.transferIn ? transferNumbers : numbers).add({r.stockno});
        transaction.added();
    }
    for (const StockLot &lot : h.lots) {
        const Receipt &r = h.receipts[lot.receipt];
        const Party &supplier = h.suppliers[r.supplier];
        const StockKey &key = h.keys[lot.key];
        const BearingModel &model = h.models[key.model];
        const QString brand = DealerHistory::brands().at(key.brand);
        const QString depot = DealerHistory::depots().at(key.depot);
        const QString taskman = DealerHistory::staff().at(r.taskman);
        const QString day = dateText(r.date);
        // The selling prices are fixed markups on the cost: a pricecost of 10.00 gives retail
        // 13.00, job 12.00 and minprice 11.00.
        const double retail = round2(lot.pricecost * 1.3), job = round2(lot.pricecost * 1.2),
                     minprice = round2(lot.pricecost * 1.1);
        // The ledger and the journal keep the quantity as received, even if part of it was
        // returned or sold later, so their total is worked out from received and not from left.
        const double total = round2(lot.received * lot.inprice);
        // Lent goods stay in the lot's count of loanquantity, out of quantity.
        const int onHand = lot.left - lot.lent;
        // With 40 left of which 5 are lent, quantity is 35, loanquantity 5, and total the value of
        // the 35. The lot's inprice fills both price and inprice.
        lots.add({r.stockno, supplier.name, model.name, model.bearingClass, 1.0, lot.pricecost, lot.inprice,
                  lot.inprice, minprice, job, retail, kUnit, brand, depot, onHand, round2(onHand * lot.inprice), day,
                  taskman, supplier.telephone, supplier.street, supplier.telephone, lot.lent, kPack, lot.stid,
                  kCurrency});
        // The two ledgers hold nearly the same values, but movestocktable2 has telephone, address
        // and fax right after cost and stocktable2 has them near its end, so the value lists are
        // not interchangeable. The continue skips payable and journal; the 2 counts the lot and
        // its ledger row.
        if (r.transferIn) {
            transferLedger.add({r.stockno, supplier.name, kInvoice, kCurrency, 0.0, supplier.telephone, supplier.street,
                                supplier.telephone, model.name, brand, lot.received, depot, kUnit, kPack,
                                model.bearingClass, lot.received, lot.inprice, 1.0, lot.inprice, lot.pricecost, retail,
                                job, minprice, taskman, total, round2(lot.received * lot.pricecost), day, 0, lot.stid});
            transaction.added(2);
            continue;
        }
        ledger.add({r.stockno, supplier.name, kInvoice, kCurrency, 0.0, model.name, brand, lot.received, depot, kUnit,
                    kPack, model.bearingClass, lot.received, lot.inprice, 1.0, lot.inprice, lot.pricecost, retail, job,
                    minprice, taskman, total, round2(lot.received * lot.pricecost), day, supplier.telephone,
                    supplier.street, supplier.telephone, lot.returned, lot.stid});
        // A purchase return took its quantity and amount off the payable.
        const int kept = lot.received - lot.returned;
        // 100 received, 10 returned and an inprice of 8.50 leave 90 kept and 765.00 owed.
        // writeSettlements() works out the same amount again, so that payment and payable agree.
        const double owed = round2(kept * lot.inprice);
        // The receipt's date decides, so the lots of one receipt are settled or open together. The
        // amount stands wholly in alreadytotal or wholly in owetotal.
        const bool settled = h.payableSettled(r.date);
        payables.add({supplier.telephone, supplier.street, supplier.telephone, r.stockno, supplier.name, kInvoice,
                      model.name, brand, kept, lot.inprice, taskman, owed, day, settled ? owed : 0.0,
                      settled ? 0.0 : owed, 17, lot.stid});
        journal.add({r.stockno, supplier.name, model.name, brand, lot.received, depot, lot.inprice, taskman, total, day});
        transaction.added(4);
    }
    transaction.commit();
}

// Each sale line becomes one row in selltable2, sellfinance and sellclient, and one row in
// selldetail for each lot it drew from. seid links the first two and selldetail line by line;
// sellclient has no such column and refers to the bill through srid.
void DealerDatabaseWriter::writeSales(const DealerHistory &h)
{
    BulkInsert numbers(m_db, QStringLiteral("sellid"), {QStringLiteral("sellid")});
    BulkInsert ledger(m_db, QStringLiteral("selltable2"),
                      names("sellid selltime client taskman address telephone noth banknumber bankname addressing "
                            "calling model unit company class depot quantity inprice noprice yesprice total sumtotal "
                            "selltotal taxtotal stockid alquantity remark1 remark2 qrate seid"));
    BulkInsert drawn(m_db, QStringLiteral("selldetail"),
                     names("sellid selltime client model company quantity yesprice noprice total selltotal stockid "
                           "stid seid"));
    BulkInsert receivables(m_db, QStringLiteral("sellfinance"),
                           names("sellno selltime client taskman address telephone model company quantity price total "
                                 "noth tax type alreadytotal selltotal yesno seid"));
    BulkInsert journal(m_db, QStringLiteral("sellclient"),
                       names("srtime client taskman model company depot quantity yesprice noprice total srid"));
    ChunkedTransaction transaction(m_db, {&numbers, &ledger, &drawn, &receivables, &journal});

    const QString remark = QString::fromUtf8("如无质量问题，概不退换。");
    const QString taxed = QString::fromUtf8("含税");
    const QString yes = QString::fromUtf8("是"), no = QString::fromUtf8("否");
    const QString qrate = QStringLiteral("17%");
    for (const Bill &b : h.bills) {
        numbers.add({b.sellid});
        transaction.added();
    }
    for (const SaleLine &line : h.saleLines) {
        const Bill &b = h.bills[line.bill];
        const Party &c = h.customers[b.customer];
        const StockKey &key = h.keys[line.key];
        const BearingModel &model = h.models[key.model];
        const QString brand = DealerHistory::brands().at(key.brand);
        const QString depot = DealerHistory::depots().at(key.depot);
        const QString taskman = DealerHistory::staff().at(b.taskman);
        const QString day = dateText(b.date);
        // A line may draw on several lots, but selltable2 has one stockid and one inprice, which
        // are taken from the first draw. Each line therefore needs at least one draw.
        const StockLot &firstLot = h.lots[h.draws[line.firstDraw].lot];
        // At a yesprice of 11.70 and a quantity of 10, noprice is 10.0000, total 100.00, sumtotal
        // 117.00 and taxtotal, their difference, 17.00. total builds on the rounded noprice and
        // not on sumtotal with the tax taken off.
        const double noprice = netPrice(line.yesprice);
        const double total = round2(line.quantity * noprice);
        const double sumtotal = round2(line.quantity * line.yesprice);
        ledger.add({b.sellid, day, c.name, taskman, c.region, c.telephone, c.taxNumber, c.bankAccount, c.bankName,
                    c.street, c.industry, model.name, kUnit, brand, model.bearingClass, depot, line.quantity,
                    firstLot.pricecost, noprice, line.yesprice, total, sumtotal, line.profit, round2(sumtotal - total),
                    h.receipts[firstLot.receipt].stockno, 0, remark, taskman, qrate, line.seid});
        // The draws of a line lie next to each other in h.draws, drawCount of them from firstDraw
        // on. Each is measured against the cost of its own lot: 3 taken at a yesprice of 12.00
        // with a pricecost of 9.00 give total 36.00 and selltotal 9.00. stid is passed as text
        // here, but as a number to storagedetail.
        for (int d = line.firstDraw; d < line.firstDraw + line.drawCount; ++d) {
            const LotDraw &draw = h.draws[d];
            const StockLot &lot = h.lots[draw.lot];
            drawn.add({b.sellid, day, c.name, model.name, brand, draw.taken, line.yesprice, noprice,
                       round2(line.yesprice * draw.taken), round2((line.yesprice - lot.pricecost) * draw.taken),
                       h.receipts[lot.receipt].stockno, QString::number(lot.stid), line.seid});
        }
        // The bill's date decides for all its lines. A settled line has the whole taxed sum in
        // alreadytotal, an open one 0; unlike stockfinance the table gets no owed amount, so yesno
        // and the two totals tell what is open.
        const bool settled = h.receivableSettled(b.date);
        receivables.add({b.sellid, day, c.name, taskman, c.region, c.telephone, model.name, brand, line.quantity,
                         line.yesprice, sumtotal, c.taxNumber, 17, taxed, settled ? sumtotal : 0.0, line.profit,
                         settled ? yes : no, line.seid});
        journal.add({day, c.name, taskman, model.name, brand, depot, line.quantity, line.yesprice, noprice, sumtotal,
                     b.sellid});
        // Ledger, receivable and journal make three rows, and each lot drawn adds one in
        // selldetail. The bill's number was counted in the loop above.
        transaction.added(3 + line.drawCount);
    }
    transaction.commit();
}

// Purchase returns are a list of their own in the history, while a sales return is kept on its
// sale line. Both also append to a journal that writeReceipts() or writeSales() fills, with the
// sign turned round: 100 received and 10 returned stand there as 100 and -10 and add up to 90. The
// return tables themselves take the quantities without the minus.
void DealerDatabaseWriter::writeReturns(const DealerHistory &h)
{
    BulkInsert returnNumbers(m_db, QStringLiteral("returnid"), {QStringLiteral("returnid")});
    BulkInsert returns(m_db, QStringLiteral("returntable2"),
                       names("returnid returntime stockno supplier model company unit quantity price pack depot total "
                             "taskman"));
    BulkInsert purchaseJournal(m_db, QStringLiteral("stocksupplier"),
                               names("srid supplier model company quantity depot price taskman total srtime"));
    BulkInsert salesReturnNumbers(m_db, QStringLiteral("returnsellid"), {QStringLiteral("returnsellid")});
    BulkInsert salesReturns(m_db, QStringLiteral("returnsell2"),
                            names("returnsellid sellid returnselltime taskman model company unit depot quantity inprice "
                                  "sumtotal client stockid address telephone noth banknumber bankname remark1 remark2 "
                                  "remark3"));
    BulkInsert salesJournal(m_db, QStringLiteral("sellclient"),
                            names("srtime client taskman model company depot quantity yesprice noprice total srid"));
    ChunkedTransaction transaction(
        m_db, {&returnNumbers, &returns, &purchaseJournal, &salesReturnNumbers, &salesReturns, &salesJournal});

    for (const PurchaseReturn &pr : h.purchaseReturns) {
        const StockLot &lot = h.lots[pr.lot];
        const Receipt &r = h.receipts[lot.receipt];
        const Party &supplier = h.suppliers[r.supplier];
        const StockKey &key = h.keys[lot.key];
        const QString model = h.models[key.model].name;
        const QString brand = DealerHistory::brands().at(key.brand);
        const QString depot = DealerHistory::depots().at(key.depot);
        const QString taskman = DealerHistory::staff().at(r.taskman);
        // Valued at the lot's own inprice, the price its payable was worked out with, so both
        // change by the same rate. The taskman is the one of the original receipt.
        const double total = round2(pr.quantity * lot.inprice);
        returnNumbers.add({pr.number});
        returns.add({pr.number, dateText(pr.date), r.stockno, supplier.name, model, brand, kUnit, pr.quantity,
                     lot.inprice, kPack, depot, total, taskman});
        purchaseJournal.add(
            {pr.number, supplier.name, model, brand, -pr.quantity, depot, lot.inprice, taskman, -total, dateText(pr.date)});
        transaction.added(3);
    }
    const QString remark = QString::fromUtf8("质量问题退货");
    for (const SaleLine &line : h.saleLines) {
        // A count of 0 marks a line without a return; returnNumber and returnDate are read past
        // this check. One line can hold one return at most.
        if (line.returned == 0)
            continue;
        const Bill &b = h.bills[line.bill];
        const Party &c = h.customers[b.customer];
        const StockKey &key = h.keys[line.key];
        const QString model = h.models[key.model].name;
        const QString brand = DealerHistory::brands().at(key.brand);
        const QString depot = DealerHistory::depots().at(key.depot);
        const QString taskman = DealerHistory::staff().at(b.taskman);
        // Goes from the line's first draw to the lot and on to its receipt. This is the stockid
        // that selltable2 shows for the line, also when several lots were drawn.
        const QString stockid = h.receipts[h.lots[h.draws[line.firstDraw].lot].receipt].stockno;
        const double amount = round2(line.returned * line.yesprice);
        const QString day = dateText(line.returnDate);
        salesReturnNumbers.add({line.returnNumber});
        salesReturns.add({line.returnNumber, b.sellid, day, taskman, model, brand, kUnit, depot, line.returned,
                          line.yesprice, amount, c.name, stockid, c.street, c.telephone, c.taxNumber, c.bankAccount,
                          c.bankName, remark, QString(), taskman});
        salesJournal.add({day, c.name, taskman, model, brand, depot, -line.returned, line.yesprice,
                          netPrice(line.yesprice), -amount, line.returnNumber});
        transaction.added(3);
    }
    transaction.commit();
}

// Three kinds of document share one transaction here: transfers out, stocktaking losses, and loans
// with their returns. Transfers and losses come as SaleLine too, but carry their number in
// document, and their bill index is not used.
void DealerDatabaseWriter::writeStockMoves(const DealerHistory &h)
{
    BulkInsert transferNumbers(m_db, QStringLiteral("movesellid"), {QStringLiteral("movesellid")});
    BulkInsert transfers(m_db, QStringLiteral("moveselltable2"),
                         names("sellid selltime client taskman address telephone noth banknumber bankname addressing "
                               "calling model unit company class depot quantity inprice noprice yesprice total "
                               "sumtotal selltotal taxtotal stockid alquantity remark1 remark2 qrate"));
    BulkInsert stocktakingNumbers(m_db, QStringLiteral("Inventoryid"), {QStringLiteral("Inventoryid")});
    BulkInsert stocktakings(m_db, QStringLiteral("Inventorytable2"),
                            names("Inventoryid Inventime model company quantity depot class pack unit remark1 remark2 "
                                  "remark3"));
    BulkInsert loanNumbers(m_db, QStringLiteral("loanid"), {QStringLiteral("loanid")});
    BulkInsert loans(m_db, QStringLiteral("loantable2"),
                     names("loanid client model company quantity taskman price returntime remark loantime stockid "
                           "alquantity depot stid mno"));
    BulkInsert returnNumbers(m_db, QStringLiteral("returnloanid"), {QStringLiteral("returnloanid")});
    BulkInsert loanReturns(m_db, QStringLiteral("returnloan2"),
                           names("returnloanid loanid client model company quantity remark rltime taskman stockid "
                                 "loanmno"));
    ChunkedTransaction transaction(m_db, {&transferNumbers, &transfers, &stocktakingNumbers, &stocktakings,
                                          &loanNumbers, &loans, &returnNumbers, &loanReturns});

    // Transfers go to the dealer's other branches, written as customers.
    const QString qrate = QStringLiteral("17%");
    for (const SaleLine &line : h.transfersOut) {
        // The stock key picks one of the first five customers, so the same key goes to the same
        // branch each time: key 12 gives customer 2, or customer 0 when there are 3 customers. A
        // transfer needs at least one customer, as a remainder by 0 is undefined. The taskman is
        // picked by the key in the same way.
        const Party &branch = h.customers[line.key % std::min<int>(5, int(h.customers.size()))];
        const StockKey &key = h.keys[line.key];
        const BearingModel &model = h.models[key.model];
        const QString brand = DealerHistory::brands().at(key.brand);
        const QString depot = DealerHistory::depots().at(key.depot);
        const QString taskman = DealerHistory::staff().at(line.key % DealerHistory::staff().size());
        const StockLot &firstLot = h.lots[h.draws[line.firstDraw].lot];
        // Priced like a sale in writeSales(), with inprice and stockid from the first lot. No
        // receivable, journal or selldetail row follows, so number and transfer make the 2 rows
        // counted below.
        const double noprice = netPrice(line.yesprice);
        const double total = round2(line.quantity * noprice);
        const double sumtotal = round2(line.quantity * line.yesprice);
        transferNumbers.add({line.document});
        transfers.add({line.document, dateText(line.date), branch.name, taskman, branch.region, branch.telephone,
                       branch.taxNumber, branch.bankAccount, branch.bankName, branch.street, branch.industry,
                       model.name, kUnit, brand, model.bearingClass, depot, line.quantity, firstLot.pricecost, noprice,
                       line.yesprice, total, sumtotal, line.profit, round2(sumtotal - total),
                       h.receipts[firstLot.receipt].stockno, 0, QString(), taskman, qrate});
        transaction.added(2);
    }
    const QString lossRemark = QString::fromUtf8("盘亏");
    for (const SaleLine &line : h.stocktakingLosses) {
        const StockKey &key = h.keys[line.key];
        const BearingModel &model = h.models[key.model];
        stocktakingNumbers.add({line.document});
        // The quantity goes in as the line holds it and no price is kept; that it is a loss is
        // told by the two remarks.
        stocktakings.add({line.document, dateText(line.date), model.name, DealerHistory::brands().at(key.brand),
                          line.quantity, DealerHistory::depots().at(key.depot), model.bearingClass, kPack, kUnit,
                          lossRemark, lossRemark, DealerHistory::staff().first()});
        transaction.added(2);
    }
    for (const Loan &loan : h.loans) {
        const StockLot &lot = h.lots[loan.lot];
        const Party &c = h.customers[loan.customer];
        const StockKey &key = h.keys[lot.key];
        const QString model = h.models[key.model].name;
        const QString brand = DealerHistory::brands().at(key.brand);
        const QString stockno = h.receipts[lot.receipt].stockno;
        const QString taskman = DealerHistory::staff().at(loan.taskman);
        // A loan is either open or returned whole. With a valid returnDate alquantity takes the
        // full quantity and returnloan2 gets a row; otherwise alquantity is 0 and returnloanid is
        // not read.
        const bool back = loan.returnDate.isValid();
        loanNumbers.add({loan.loanid});
        // returntime is 30 days after the loan whether or not the goods came back: 10 March gives
        // 9 April. The actual day of return stands in rltime of returnloan2, whose loanmno repeats
        // the mno of 1 written here.
        loans.add({loan.loanid, c.name, model, brand, loan.quantity, taskman, lot.inprice,
                   dateText(loan.date.addDays(30)), QString(), dateText(loan.date), stockno, back ? loan.quantity : 0,
                   DealerHistory::depots().at(key.depot), lot.stid, 1});
        transaction.added(2);
        if (back) {
            returnNumbers.add({loan.returnloanid});
            loanReturns.add({loan.returnloanid, loan.loanid, c.name, model, brand, loan.quantity, QString(),
                             dateText(loan.returnDate), taskman, stockno, 1});
            transaction.added(2);
        }
    }
    transaction.commit();
}

// Customer receipts and supplier payments are both Settlements, but document means an index into
// h.bills for the first and into h.receipts for the second. Each settlement writes its number
// once, then one row for each line or lot of its document.
void DealerDatabaseWriter::writeSettlements(const DealerHistory &h)
{
    BulkInsert receiptNumbers(m_db, QStringLiteral("sellpay"), {QStringLiteral("sellpay")});
    BulkInsert receipts(m_db, QStringLiteral("sellpayment"),
                        names("sellpay client gettype sellno selltime total ontotal alreadytotal yesno quantity "
                              "taskman sellpaytime selltotal seid"));
    BulkInsert paymentNumbers(m_db, QStringLiteral("payno"), {QStringLiteral("payno")});
    BulkInsert payments(m_db, QStringLiteral("stockpayment"),
                        names("payno supplier paytype stockno stocktime total ontotal alreadytotal yesno quantity "
                              "taskman paytime stid"));
    ChunkedTransaction transaction(m_db, {&receiptNumbers, &receipts, &paymentNumbers, &payments});

    // Each settled line of a document is paid in full by its settlement.
    const QString transfer = QString::fromUtf8("转帐");
    const QString settledMark = QString::fromUtf8("清");
    // Groups the sale lines by bill in one pass, so that a settlement finds its lines without a
    // search through all of them. A bill without lines keeps an empty group, and its settlement
    // would write just the number.
    std::vector<std::vector<int>> linesOfBill(h.bills.size());
    for (int i = 0; i < int(h.saleLines.size()); ++i)
        linesOfBill[h.saleLines[i].bill].push_back(i);
    for (const Settlement &s : h.customerReceipts) {
        const Bill &b = h.bills[s.document];
        const QString client = h.customers[b.customer].name;
        const QString taskman = DealerHistory::staff().at(b.taskman);
        receiptNumbers.add({s.number});
        transaction.added();
        for (int i : linesOfBill[s.document]) {
            const SaleLine &line = h.saleLines[i];
            // The formula of writeSales(), so the amount received equals the line's total in
            // sellfinance. It fills both total and ontotal, with 0.0 in alreadytotal, because one
            // settlement pays the whole line.
            const double sumtotal = round2(line.quantity * line.yesprice);
            receipts.add({s.number, client, transfer, b.sellid, dateText(b.date), sumtotal, sumtotal, 0.0, settledMark,
                          line.quantity, taskman, dateText(s.date), line.profit, line.seid});
            transaction.added();
        }
    }
    // The same grouping for the supplier side: the lots of each receipt, by their index in h.lots.
    // Receipts of transferred goods get a group as well, which is used only if a payment names
    // them.
    std::vector<std::vector<int>> lotsOfReceipt(h.receipts.size());
    for (int i = 0; i < int(h.lots.size()); ++i)
        lotsOfReceipt[h.lots[i].receipt].push_back(i);
    for (const Settlement &s : h.supplierPayments) {
        const Receipt &r = h.receipts[s.document];
        const QString supplier = h.suppliers[r.supplier].name;
        const QString taskman = DealerHistory::staff().at(r.taskman);
        paymentNumbers.add({s.number});
        transaction.added();
        for (int i : lotsOfReceipt[s.document]) {
            const StockLot &lot = h.lots[i];
            // Returned goods are not paid for, and a lot returned whole still gets its row: 50
            // received and 50 returned give quantity 0 and 0.00. Both formulas have to stay the
            // same as for the payable in writeReceipts().
            const int kept = lot.received - lot.returned;
            const double owed = round2(kept * lot.inprice);
            payments.add({s.number, supplier, transfer, r.stockno, dateText(r.date), owed, owed, 0.0, settledMark, kept,
                          taskman, dateText(s.date), lot.stid});
            transaction.added();
        }
    }
    transaction.commit();
}

// Puts back what dropIndexes() removed: ensureSchema() creates whatever the catalogue names and
// the database lacks. Run after the loading, each index is built once over the finished table.
void DealerDatabaseWriter::buildIndexes()
{
    ensureSchema(m_db, pelodrinSchema());
}

// Gathers the statistics by which the query planner chooses its plans, so it belongs after rows
// and indexes are in place. PostgreSQL does not run VACUUM inside a transaction block, so no
// transaction may be open on this connection.
void DealerDatabaseWriter::analyze()
{
    if (m_db.dialect().name() == QLatin1String("POSTGRES")) {
        // What autovacuum would have done to a database of this age.
        sql::exec(m_db, QStringLiteral("VACUUM ANALYZE"));
    } else {
        sql::exec(m_db, QStringLiteral("ANALYZE"));
    }
}

void DealerDatabaseWriter::finish()
{
    if (m_db.dialect().name() == QLatin1String("SQLITE"))
        sql::exec(m_db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}
