#pragma once

#include "GoodsReceiptFixture.h"
#include "GoodsReceiptPosting.h"
#include "PurchaseReturnDraft.h"

// A posted goods receipt and saved purchase returns of it.
namespace returnfixture {

using fixture::addSupplier;
using fixture::dropForcedFailure;
using fixture::forceFailure;
using fixture::kDay;
using fixture::kSupplier;
using fixture::rows;

// 6204 SKF in 一号库: 10 bought and taken in at 13.6 local, amount 136;
// 6205 NSK in 二号库: 3 at 10.2, amount 30.6. The supplier owes 100 before.
inline QString postReceipt(Database &db)
{
    addSupplier(db);
    const QString stockno = fixture::saveDraft(db, {fixture::line(QStringLiteral("6204"), QStringLiteral("SKF"), QStringLiteral("一号库"), 10, 10, 2),
                                           fixture::line(QStringLiteral("6205"), QStringLiteral("NSK"), QStringLiteral("二号库"), 3, 3, 1.5)});
    const DocumentOutcome posted = GoodsReceiptPosting(db).post(stockno);
    if (!posted.ok)
        qWarning("receipt not posted: %s", qPrintable(posted.detail));
    return stockno;
}

inline PurchaseReturnHeader returnHeader(const QString &stockno, const QString &returnid = {})
{
    PurchaseReturnHeader h;
    h.returnid = returnid;
    h.returntime = QStringLiteral("2024-03-06");
    h.stockno = stockno;
    h.supplier = kSupplier;
    h.remark = QStringLiteral("质量问题");
    return h;
}

// A return of quantity from receipt line stid, as the receipt picker
// prepares it: price and amount at the receipt line's local price.
inline PurchaseReturnLine returnLine(int stid, int quantity, int returnedBefore = 0)
{
    const bool first = stid == 1;
    PurchaseReturnLine l;
    l.supplier = kSupplier;
    l.model = first ? QStringLiteral("6204") : QStringLiteral("6205");
    l.company = first ? QStringLiteral("SKF") : QStringLiteral("NSK");
    l.depot = first ? QStringLiteral("一号库") : QStringLiteral("二号库");
    l.unit = QStringLiteral("套");
    l.pack = QStringLiteral("纸盒");
    l.price = first ? 13.6 : 10.2;
    l.quantity = quantity;
    l.total = quantity * l.price;
    l.taskman = QStringLiteral("李四");
    l.restquantity = returnedBefore;
    l.stquantity = first ? 10 : 3;
    l.stid = stid;
    return l;
}

inline QString saveReturn(Database &db, const QString &stockno, const QList<PurchaseReturnLine> &lines)
{
    const PurchaseReturnSaveResult r = PurchaseReturnDraft(db).save(returnHeader(stockno), lines, kDay);
    if (!r.outcome.ok)
        qWarning("save failed: %s %s", qPrintable(r.outcome.text), qPrintable(r.outcome.detail));
    return r.returnid;
}

// Every row of the tables a return's save or posting touches.
inline QStringList returnSnapshot(Database &db)
{
    return testdb::snapshot(db, {"returntable", "returnid", "returntable2", "stocktable2", "storagedetail", "storage",
                                 "stockfinance", "stocksupplier", "suppliertable2"});
}

} // namespace returnfixture
