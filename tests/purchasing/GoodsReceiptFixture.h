/*
 * Builds the goods receipt that the purchasing tests save and post, with fixed texts, prices and
 * dates so that expected rows can be written out literally. A test opens a database on the
 * catalogue, adds the supplier if it will post, and calls saveDraft, which joins header, lines and
 * options and hands back the number for posting. Snapshots taken before and after a step then show
 * whether that step changed anything.
 */
#pragma once

#include "Database.h"
#include "ForcedFailure.h"
#include "GoodsReceiptDraft.h"
#include "MasterdataSchema.h"
#include "PurchasingSchema.h"
#include "SchemaCatalogue.h"
#include "ShellSchema.h"
#include "Sql.h"
#include "StockSchema.h"
#include "TableSnapshot.h"
#include "TestDatabase.h"

#include <QStringList>

// Purchasing's tables and those below them: the shell, the master data and
// the stock core.
inline const SchemaCatalogue &purchasingCatalogue()
{
    // Built at the first call and kept for the whole run, so the reference returned stays valid.
    static const SchemaCatalogue catalogue = testdb::catalogueOf(
        {registerShellTables, registerMasterdataTables, registerStockTables, registerPurchasingTables});
    return catalogue;
}

namespace fixture {

inline const QDate kDay(2024, 3, 5);
inline const QString kSupplier = QStringLiteral("洛阳轴承厂");

// The default balance of 100 is the start of the sum after posting: 100 + 136 + 30.6 = 266.6.
inline void addSupplier(Database &db, const QString &name = kSupplier, double balance = 100)
{
    sql::exec(db, QStringLiteral("INSERT INTO suppliertable2 (name, ArrearCash) VALUES (?, ?)"), {name, balance});
}

// An empty stockno asks the save for a new number; a filled one saves that draft again.
inline GoodsReceiptHeader header(const QString &stockno = {})
{
    GoodsReceiptHeader h;
    h.stockno = stockno;
    h.supplier = kSupplier;
    h.type = QStringLiteral("税票");
    h.coin = QStringLiteral("美元");
    h.cost = QStringLiteral("0");
    // The blanks are deliberate input: the draft keeps them, while the posted lot holds the
    // trimmed number.
    h.telephone = QStringLiteral(" 0379-6 ");
    h.address = QStringLiteral("洛阳");
    h.fax = QStringLiteral("0379-7");
    h.taxRate = QStringLiteral("17");
    h.rate = QStringLiteral("6.8");
    h.remark = QStringLiteral("急件");
    return h;
}

// Leaves total unset, since the save works out each line's amount itself.
inline GoodsReceiptLine line(const QString &model, const QString &company, const QString &depot, int quantity,
                             int inquantity, double price)
{
    GoodsReceiptLine l;
    l.model = model;
    l.company = company;
    l.depot = depot;
    l.unit = QStringLiteral("套");
    l.pack = QStringLiteral("纸盒");
    l.bearingClass = QStringLiteral("深沟球");
    l.quantity = quantity;
    l.inquantity = inquantity;
    l.price = price;
    l.stocktime = kDay;
    return l;
}

// 6204 SKF: 10 bought, 8 taken in, 2 USD = 13.6 local, amount 136;
// 6205 NSK: 3 at 1.5 USD = 10.2 local, amount 30.6.
inline QList<GoodsReceiptLine> twoLines()
{
    return {line(QStringLiteral("6204"), QStringLiteral("SKF"), QStringLiteral("一号库"), 10, 8, 2),
            line(QStringLiteral("6205"), QStringLiteral("NSK"), QStringLiteral("二号库"), 3, 3, 1.5)};
}

inline DraftSaveOptions options()
{
    DraftSaveOptions o;
    o.factors = {1.3, 1.2, 1.1};
    o.userName = QStringLiteral("张三");
    o.today = kDay;
    return o;
}

// A failed save only warns and returns an empty number.
inline QString saveDraft(Database &db, const QList<GoodsReceiptLine> &lines = twoLines())
{
    const DraftSaveResult r = GoodsReceiptDraft(db).save(header(), lines, options());
    if (!r.outcome.ok)
        qWarning("save failed: %s %s", qPrintable(r.outcome.text), qPrintable(r.outcome.detail));
    return r.stockno;
}

// Every row of the tables a save or posting touches.
inline QStringList snapshot(Database &db)
{
    return testdb::snapshot(db, {"stocktable", "stockid", "stocktable2", "storagedetail", "storage", "stockfinance",
                                 "stocksupplier", "suppliertable2"});
}

using testdb::dropForcedFailure;
using testdb::forceFailure;
using testdb::rows;

} // namespace fixture
