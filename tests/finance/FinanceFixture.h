/*
 * Seeds a test database with one customer, one supplier and the open lines the settlement windows
 * work on, and reads back the tables a settlement can touch. The add helpers write straight by SQL
 * and share the constants below, so a line and its party match by name. Balances are passed in
 * separately from the lines, so a test has to choose figures that agree.
 */
#pragma once

#include "FinanceSchema.h"
#include "MasterdataSchema.h"
#include "PurchasingSchema.h"
#include "SalesSchema.h"
#include "SchemaCatalogue.h"
#include "ShellSchema.h"
#include "Sql.h"
#include "StockSchema.h"
#include "TableSnapshot.h"
#include "TestDatabase.h"

#include <QDate>

inline const SchemaCatalogue &financeCatalogue()
{
    // Built once on first use and then shared by the tests of one program; the reference stays
    // valid until exit.
    static const SchemaCatalogue catalogue =
        testdb::catalogueOf({registerShellTables, registerMasterdataTables, registerStockTables,
                             registerPurchasingTables, registerSalesTables, registerFinanceTables});
    return catalogue;
}

// Posted sales bills and goods receipts with their open lines, as the
// postings leave them.
namespace financefixture {

inline const QString kCustomer = QStringLiteral("华东机电");
inline const QString kSupplier = QStringLiteral("洛阳轴承");
inline const QString kBill = QStringLiteral("SE_20240304001");
inline const QString kReceipt = QStringLiteral("ST_20240304001");

// The limit goes to honortotal and the days, kept as text, to cash; without days that column gets
// a null string.
inline void addCustomer(Database &db, double balance, double limit = 0, const QString &days = {})
{
    sql::exec(db, QStringLiteral("INSERT INTO clienttable2 (name, honortotal, cash, ArrearCash) VALUES (?, ?, ?, ?)"),
              {kCustomer, limit, days, balance});
}

inline void addSupplier(Database &db, double balance)
{
    sql::exec(db, QStringLiteral("INSERT INTO suppliertable2 (name, ArrearCash) VALUES (?, ?)"), {kSupplier, balance});
}

// A receivable line: seid, total, already paid, sale date.
inline void addReceivable(Database &db, int seid, double total, double already = 0,
                          const QString &day = QStringLiteral("2024-03-04"), const QString &bill = kBill)
{
    // The quantity is fixed at 2, so the price is half the total: 1000 gives a price of 500 and a
    // selltotal of 100.
    sql::exec(db,
              QStringLiteral("INSERT INTO sellfinance (sellno, selltime, client, taskman, model, company, quantity, "
                             "price, total, tax, type, alreadytotal, selltotal, yesno, seid) "
                             "VALUES (?, ?, ?, '张三', '6204', 'SKF', 2, ?, ?, 17, '含税', ?, ?, '否', ?)"),
              {bill, day, kCustomer, total / 2, total, already, total / 10, seid});
}

// A payable line: stid, total, already paid.
inline void addPayable(Database &db, int stid, double total, double already = 0)
{
    // owetotal is derived here so that it agrees with alreadytotal: 300 with nothing paid leaves
    // 300 owed, at 5 pieces of 60.
    sql::exec(db,
              QStringLiteral("INSERT INTO stockfinance (stockno, stocktime, supplier, taskman, model, company, "
                             "quantity, price, total, alreadytotal, owetotal, tax, type, stid) "
                             "VALUES (?, '2024-03-04', ?, '李四', '6204', 'SKF', 5, ?, ?, ?, ?, 17, '税票', ?)"),
              {kReceipt, kSupplier, total / 5, total, already, total - already, stid});
}

inline void addPaymentMethod(Database &db, const QString &method = QStringLiteral("现金"))
{
    sql::exec(db, QStringLiteral("INSERT INTO payment (payid, pay) VALUES ('001', ?)"), {method});
}

inline QStringList snapshot(Database &db)
{
    return testdb::snapshot(db, {"sellfinance", "stockfinance", "sellpayment", "sellpay", "stockpayment", "payno",
                                 "clienttable2", "suppliertable2"});
}

} // namespace financefixture
