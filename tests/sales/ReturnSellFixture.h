#pragma once

#include "PostedSales.h"
#include "ReturnSellDraft.h"
#include "SellFixture.h"
#include "SellPosting.h"

// A posted sale to take back: one line of 6 of the fixture's stock at
// 117.33, drawn from the older lot ST_9 (3, cost 90.17) and the newer lot
// ST_2 (3 of its 4, cost 113.996), and a second line of 1 from ST_2.
namespace returnsellfixture {

using namespace sellfixture;

inline const double kPrice = 117.33;

inline void addStockAndCustomer(Database &db)
{
    addCustomer(db);
    // Stored newest first, and the older lot has the larger number: the
    // goods go back in the order the sale drew them, oldest lot first.
    addLot(db, QStringLiteral("ST_2|1|4|113.996|100|2024-02-01"));
    addLot(db, QStringLiteral("ST_9|2|3|90.17|80|2024-01-01"));
    addStockTotal(db, 7);
}

// Posts the sale; its number.
inline QString postSale(Database &db, const QList<int> &quantities = {6, 1})
{
    QList<SellLine> lines;
    for (int quantity : quantities)
        lines << line(quantity, kPrice);
    const QString number = saveBill(db, lines);
    const DocumentOutcome posted = SellPosting(db).post(number);
    if (!posted.ok)
        qWarning("sale not posted: %s %s", qPrintable(posted.text), qPrintable(posted.detail));
    return number;
}

inline ReturnSellHeader returnHeader(const QString &sellid, const QString &returnsellid = {})
{
    ReturnSellHeader h;
    h.returnsellid = returnsellid;
    h.sellid = sellid;
    h.returnselltime = QStringLiteral("2024-03-06");
    h.taskman = QStringLiteral("张三");
    h.preparer = QStringLiteral("李四");
    h.client = kCustomer;
    h.remark = QStringLiteral("包装破损");
    h.qrate = QStringLiteral("17%");
    return h;
}

// The sale's lines as the sale picker brings them, with the quantities to
// take back (by line number; lines not named are left out).
inline QList<ReturnSellLine> returnLines(Database &db, const QString &sellid, const QMap<int, int> &quantities)
{
    QList<ReturnSellLine> lines;
    for (ReturnSellLine l : PostedSales(db).load(sellid).lines) {
        if (!quantities.contains(l.seid))
            continue;
        l.quantity = quantities.value(l.seid);
        lines << l;
    }
    return lines;
}

inline QString saveReturn(Database &db, const QString &sellid, const QMap<int, int> &quantities)
{
    const ReturnSellSaveResult r =
        ReturnSellDraft(db).save(returnHeader(sellid), returnLines(db, sellid, quantities), kDay);
    if (!r.outcome.ok)
        qWarning("return not saved: %s %s", qPrintable(r.outcome.text), qPrintable(r.outcome.detail));
    return r.returnsellid;
}

// Every row of the tables a return touches.
inline QStringList returnSnapshot(Database &db)
{
    return testdb::snapshot(db, {"returnsell", "returnsellid", "returnsell2", "selltable2", "selldetail",
                                 "sellfinance", "sellclient", "storagedetail", "storage", "clienttable2"});
}

} // namespace returnsellfixture
