/*
 * Builds inquiry and purchase order headers and lines with fixed contents, for tests that save and
 * file these documents. An empty number stands for a document not yet numbered. The supplier is
 * shared with the goods receipt fixture, and the snapshot covers the tables of both document
 * kinds, so one comparison shows a change in either.
 */
#pragma once

#include "GoodsReceiptFixture.h"
#include "InquiryDraft.h"
#include "PurchaseOrderDraft.h"

// Inquiries and orders to save and file.
namespace purchasedocs {

inline InquiryHeader inquiryHeader(const QString &number = {})
{
    InquiryHeader h;
    h.inquireid = number;
    h.inquiretime = QStringLiteral("2024-02-28"); // another day than the number's
    h.supplier = fixture::kSupplier;
    h.inquireman = QStringLiteral("张三");
    h.taskman = QStringLiteral("王五");
    h.telephone = QStringLiteral("0379-6");
    h.fax = QStringLiteral("0379-7");
    h.address = QStringLiteral("洛阳");
    h.remarks = {QStringLiteral("月底前报价"), QString(), QString()};
    return h;
}

inline InquiryLine inquiryLine(const QString &model, int quantity)
{
    InquiryLine l;
    l.model = model;
    l.company = QStringLiteral("SKF");
    l.quantity = quantity;
    l.pack = QStringLiteral("纸盒");
    l.unit = QStringLiteral("套");
    l.remark = QStringLiteral("急");
    return l;
}

inline PurchaseOrderHeader orderHeader(const QString &number = {})
{
    PurchaseOrderHeader h;
    h.orderid = number;
    h.ordertime = QStringLiteral("2024-02-28");
    h.supplier = fixture::kSupplier;
    h.type = QStringLiteral("税票");
    h.coin = QStringLiteral("美元");
    h.coinType = QStringLiteral("6.8");
    h.orderman = QStringLiteral("张三");
    h.taskman = QStringLiteral("王五");
    h.telephone = QStringLiteral("0379-6");
    h.fax = QStringLiteral("0379-7");
    h.remarks = {QStringLiteral("中铁快运"), QStringLiteral("李四 138"), QStringLiteral("上海"), QStringLiteral("本公司")};
    return h;
}

// The amount stays in the order's own currency and is not multiplied by the header's rate: 10 at 2
// gives 20.
inline PurchaseOrderLine orderLine(const QString &model, int quantity, double price)
{
    PurchaseOrderLine l;
    l.model = model;
    l.company = QStringLiteral("SKF");
    l.quantity = quantity;
    l.unitprice = price;
    l.total = quantity * price;
    l.bearingClass = QStringLiteral("深沟球");
    l.units = QStringLiteral("套");
    l.pack = QStringLiteral("纸盒");
    // The blanks around the date are part of the input.
    l.endtime = QStringLiteral(" 2024-04-01 ");
    return l;
}

// Has the same signature as fixture::snapshot, so a test that opens both namespaces must qualify
// the call.
inline QStringList snapshot(Database &db)
{
    return testdb::snapshot(db, {"inquiretable", "inquiretable2", "inquireid", "ordertable", "ordertable2", "orderid"});
}

} // namespace purchasedocs
