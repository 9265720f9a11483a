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

const QStringList &filledTables()
{
    static const QStringList all{"suppliertable2", "clienttable2", "BearingChinaType", "storage", "stockid",
                                 "stocktable2", "storagedetail", "stockfinance", "stocksupplier", "sellid",
                                 "selltable2", "selldetail", "sellfinance", "sellclient"};
    return all;
}

QStringList names(const char *list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

double round2(double v)
{
    return std::round(v * 100) / 100;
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

QString DealerDatabaseWriter::tableHoldingRows()
{
    for (const QString &table : filledTables()) {
        if (sql::scalar(m_db, m_db.dialect().limitRows(QStringLiteral("SELECT 1 FROM ") + table, 1)).isValid())
            return table;
    }
    return {};
}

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
    BulkInsert suppliers(m_db, QStringLiteral("suppliertable2"),
                         names("calling addressing taskman name address telephone noth bankname banknumber postcode "
                               "department fax cash honortotal suppid ArrearCash"));
    BulkInsert customers(m_db, QStringLiteral("clienttable2"),
                         names("calling address name addressing telephone noth bankname banknumber postcode "
                               "department taskman fax cash honortotal clientid ArrearCash"));
    BulkInsert models(m_db, QStringLiteral("BearingChinaType"), names("XH PP NJ WJ K ZL JG BHSJG ID"));
    BulkInsert totals(m_db, QStringLiteral("storage"),
                      names("model company unit pack depot quantity lowquantity highquantity"));
    ChunkedTransaction transaction(m_db, {&suppliers, &customers, &models, &totals});

    for (const Party &p : h.suppliers) {
        suppliers.add({p.industry, p.region, DealerHistory::staff().first(), p.name, p.street, p.telephone, p.taxNumber,
                       p.bankName, p.bankAccount, QStringLiteral("100000"), dept, p.telephone, 90.0, 0.0, p.id,
                       p.openBalance});
        transaction.added();
    }
    for (const Party &p : h.customers) {
        customers.add({p.industry, p.region, p.name, p.street, p.telephone, p.taxNumber, p.bankName, p.bankAccount,
                       QStringLiteral("100000"), dept, DealerHistory::staff().first(), p.telephone, 60.0, p.creditLimit,
                       p.id, p.openBalance});
        transaction.added();
    }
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
    ChunkedTransaction transaction(m_db, {&numbers, &ledger, &lots, &payables, &journal});

    for (const Receipt &r : h.receipts) {
        numbers.add({r.stockno});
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
        const double retail = round2(lot.pricecost * 1.3), job = round2(lot.pricecost * 1.2),
                     minprice = round2(lot.pricecost * 1.1);
        const double total = round2(lot.received * lot.inprice);
        ledger.add({r.stockno, supplier.name, kInvoice, kCurrency, 0.0, model.name, brand, lot.received, depot, kUnit,
                    kPack, model.bearingClass, lot.received, lot.inprice, 1.0, lot.inprice, lot.pricecost, retail, job,
                    minprice, taskman, total, round2(lot.received * lot.pricecost), day, supplier.telephone,
                    supplier.street, supplier.telephone, 0, lot.stid});
        lots.add({r.stockno, supplier.name, model.name, model.bearingClass, 1.0, lot.pricecost, lot.inprice,
                  lot.inprice, minprice, job, retail, kUnit, brand, depot, lot.left, round2(lot.left * lot.inprice), day,
                  taskman, supplier.telephone, supplier.street, supplier.telephone, 0, kPack, lot.stid, kCurrency});
        const bool settled = h.payableSettled(r.date);
        payables.add({supplier.telephone, supplier.street, supplier.telephone, r.stockno, supplier.name, kInvoice,
                      model.name, brand, lot.received, lot.inprice, taskman, total, day, settled ? total : 0.0,
                      settled ? 0.0 : total, 17, lot.stid});
        journal.add({r.stockno, supplier.name, model.name, brand, lot.received, depot, lot.inprice, taskman, total, day});
        transaction.added(4);
    }
    transaction.commit();
}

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
        const StockLot &firstLot = h.lots[h.draws[line.firstDraw].lot];
        const double noprice = std::round(line.yesprice / 1.17 * 10000) / 10000;
        const double total = round2(line.quantity * noprice);
        const double sumtotal = round2(line.quantity * line.yesprice);
        ledger.add({b.sellid, day, c.name, taskman, c.region, c.telephone, c.taxNumber, c.bankAccount, c.bankName,
                    c.street, c.industry, model.name, kUnit, brand, model.bearingClass, depot, line.quantity,
                    firstLot.pricecost, noprice, line.yesprice, total, sumtotal, line.profit, round2(sumtotal - total),
                    h.receipts[firstLot.receipt].stockno, 0, remark, taskman, qrate, line.seid});
        for (int d = line.firstDraw; d < line.firstDraw + line.drawCount; ++d) {
            const LotDraw &draw = h.draws[d];
            const StockLot &lot = h.lots[draw.lot];
            drawn.add({b.sellid, day, c.name, model.name, brand, draw.taken, line.yesprice, noprice,
                       round2(line.yesprice * draw.taken), round2((line.yesprice - lot.pricecost) * draw.taken),
                       h.receipts[lot.receipt].stockno, QString::number(lot.stid), line.seid});
        }
        const bool settled = h.receivableSettled(b.date);
        receivables.add({b.sellid, day, c.name, taskman, c.region, c.telephone, model.name, brand, line.quantity,
                         line.yesprice, sumtotal, c.taxNumber, 17, taxed, settled ? sumtotal : 0.0, line.profit,
                         settled ? yes : no, line.seid});
        journal.add({day, c.name, taskman, model.name, brand, depot, line.quantity, line.yesprice, noprice, sumtotal,
                     b.sellid});
        transaction.added(3 + line.drawCount);
    }
    transaction.commit();
}

void DealerDatabaseWriter::buildIndexes()
{
    ensureSchema(m_db, pelodrinSchema());
}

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
