/*
 * Supplies the customer, stock and sales bills that sales tests start from. The add functions
 * insert rows directly by SQL, while saveBill goes through SellDraft as the program does. Lots and
 * stock totals are separate tables filled by separate calls, so a test has to keep them in
 * agreement itself. The header and line builders touch no database and share one tax rate.
 */
#pragma once

#include "ForcedFailure.h"
#include "MasterdataSchema.h"
#include "SalesSchema.h"
#include "SchemaCatalogue.h"
#include "SellDraft.h"
#include "ShellSchema.h"
#include "StockSchema.h"
#include "TableSnapshot.h"
#include "TestDatabase.h"

#include <QDate>

// The tables of sales and of everything it stands on.
inline const SchemaCatalogue &salesCatalogue()
{
    // Built on the first call and then shared by every test of the program, so the reference stays
    // valid until exit.
    static const SchemaCatalogue catalogue = testdb::catalogueOf(
        {registerShellTables, registerMasterdataTables, registerStockTables, registerSalesTables});
    return catalogue;
}

// A customer, stock lots and saved sales bills to post.
namespace sellfixture {

using testdb::rows;

// The day documents are saved on. The headers carry 2024-03-04 instead, which keeps the typed date
// and the save day apart.
inline const QDate kDay(2024, 3, 5);
inline const QString kCustomer = QStringLiteral("华东机电");
inline const QString kModel = QStringLiteral("6204");
inline const QString kBrand = QStringLiteral("SKF");
inline const QString kDepot = QStringLiteral("一号库");

// limit goes to honortotal and balance to ArrearCash; the columns not named here keep the table's
// defaults.
inline void addCustomer(Database &db, double limit = 0, double balance = 100, const QString &name = kCustomer)
{
    sql::exec(db, QStringLiteral("INSERT INTO clienttable2 (name, honortotal, ArrearCash) VALUES (?, ?, ?)"),
              {name, limit, balance});
}

// Does not look at the lots: for lots of 4 and 3 the caller passes 7. The brand is always kBrand.
inline void addStockTotal(Database &db, int quantity, const QString &model = kModel, const QString &depot = kDepot)
{
    sql::exec(db, QStringLiteral("INSERT INTO storage (model, company, depot, quantity) VALUES (?, ?, ?, ?)"),
              {model, kBrand, depot, quantity});
}

// "stockid|stid|quantity|pricecost|inprice|stocktime", of the fixture's
// model and brand; a seventh field names another warehouse.
inline void addLot(Database &db, const QString &lot)
{
    // The first six fields are required, as they are read by index without a check. Only the
    // seventh may be left out and then falls back to kDepot.
    const QStringList f = lot.split(QLatin1Char('|'));
    // The total is quantity times inprice, not pricecost: "ST_9|2|3|90.17|80|2024-01-01" gives 3 ×
    // 80 = 240. Nothing is on loan.
    sql::exec(db,
              QStringLiteral("INSERT INTO storagedetail (stockid, stid, model, company, depot, quantity, loanquantity, "
                             "pricecost, inprice, total, stocktime) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
              {f[0], f[1].toInt(), kModel, kBrand, f.value(6, kDepot), f[2].toInt(), f[3].toDouble(), f[4].toDouble(),
               f[2].toInt() * f[4].toDouble(), f[5]});
}

inline SellHeader header(const QString &sellid = {})
{
    SellHeader h;
    h.sellid = sellid;
    h.selltime = QStringLiteral("2024-03-04");
    h.client = kCustomer;
    h.taskman = QStringLiteral("张三");
    h.preparer = QStringLiteral("李四");
    h.address = QStringLiteral("上海");
    h.telephone = QStringLiteral("021-1");
    h.noth = QStringLiteral("310");
    h.banknumber = QStringLiteral("6222");
    h.bankname = QStringLiteral("工行");
    h.addressing = QStringLiteral("华东");
    h.calling = QStringLiteral("机械");
    h.types = QStringLiteral("税票");
    h.remark = QStringLiteral("如无质量问题，概不退换。");
    // Must agree with the 1.17 that line() divides by, or header and lines describe different
    // taxes.
    h.taxRate = 17;
    return h;
}

// Gross-led at 17%: 117 a unit is 100 net.
inline SellLine line(int quantity, double yesprice = 117, const QString &model = kModel, const QString &depot = kDepot)
{
    SellLine l;
    l.model = model;
    l.company = kBrand;
    l.quantity = quantity;
    l.inprice = 92.5;
    l.yesprice = yesprice;
    // Left unrounded: 117.33 gives about 100.28205. Six of them are 601.6923 net against 703.98
    // gross, so tests also meet amounts that do not end on a cent.
    l.noprice = yesprice / 1.17;
    l.units = QStringLiteral("套");
    l.bearingClass = QStringLiteral("深沟球");
    l.depot = depot;
    l.total = quantity * l.noprice;
    l.sumtotal = quantity * yesprice;
    // Taken as the difference, so net and tax add up to the gross sum: 703.98 - 601.6923 =
    // 102.2877.
    l.taxtotal = l.sumtotal - l.total;
    l.stockid = QStringLiteral("11");
    return l;
}

// A failed save prints its reason and the test goes on with whatever number the result holds. The
// Qt Test checks leave a function by a plain return, so they cannot be used in one that returns a
// value.
inline QString saveBill(Database &db, const QList<SellLine> &lines)
{
    const SellDraftSaveResult r = SellDraft(db).save(header(), lines, kDay);
    if (!r.outcome.ok)
        qWarning("save failed: %s %s", qPrintable(r.outcome.text), qPrintable(r.outcome.detail));
    return r.sellid;
}

// Every row of the tables a save or posting touches.
inline QStringList snapshot(Database &db)
{
    // Includes the number table sellid, so an issued number shows as a difference even when no
    // bill was written.
    return testdb::snapshot(db, {"selltable", "sellid", "selltable2", "selldetail", "sellfinance", "sellclient",
                                 "storagedetail", "storage", "clienttable2"});
}

} // namespace sellfixture
