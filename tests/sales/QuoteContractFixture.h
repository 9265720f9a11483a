/*
 * Builds filled-in quotation and contract documents for tests and takes a picture of their tables.
 * The header and line builders only return values; a test hands them to a draft's save, changing
 * single fields first where it needs to. The amounts come from quote::amountOf, so a built line is
 * already consistent with its price and quantity.
 */
#pragma once

#include "ContractDraft.h"
#include "QuoteDraft.h"
#include "SellFixture.h"

// Quotations and contracts of the fixture's customer, saved on kDay.
namespace quotefixture {

using sellfixture::kBrand;
using sellfixture::kCustomer;
using sellfixture::kDay;
using sellfixture::kModel;

inline QuoteHeader quoteHeader(const QString &quoteid = {})
{
    QuoteHeader h;
    h.quoteid = quoteid;
    // One day before kDay, the day the tests save on. Numbers are formed from the save day, so a
    // number built from this date by mistake would show.
    h.quotetime = QStringLiteral("2024-03-04");
    h.client = kCustomer;
    h.quoteman = QStringLiteral("张三");
    h.taskman = QStringLiteral("王五");
    h.address = QStringLiteral("上海");
    h.telephone = QStringLiteral("021-1");
    h.fax = QStringLiteral("021-2");
    h.remark1 = QStringLiteral("含税价");
    h.remark2 = QStringLiteral("二");
    h.remark3 = QStringLiteral("三");
    return h;
}

inline QuoteLine quoteLine(int quantity, double price, const QString &model = kModel)
{
    QuoteLine l;
    l.model = model;
    l.company = kBrand;
    l.price = price;
    l.quantity = quantity;
    // amountOf takes the price first, the reverse of this function's own order. It rounds to
    // cents: 3 at 12.345 is 37.035 and becomes 37.04.
    l.total = quote::amountOf(price, quantity);
    l.unit = QStringLiteral("套");
    l.pack = QStringLiteral("纸盒");
    l.remark = QStringLiteral("现货");
    return l;
}

inline ContractHeader contractHeader(const QString &contractid = {})
{
    ContractHeader h;
    h.contractid = contractid;
    h.client = kCustomer;
    h.type = QStringLiteral("增值税票");
    h.coin = QStringLiteral("人民币");
    h.ontime = QStringLiteral("2024-03-04");
    h.address = QStringLiteral("上海");
    h.postcode = QStringLiteral("200000");
    h.bankname = QStringLiteral("工行");
    h.banknumber = QStringLiteral("6222");
    h.noth = QStringLiteral("310");
    h.telephone = QStringLiteral("021-1");
    h.fax = QStringLiteral("021-2");
    // A third date, apart from ontime (the 4th) and kDay (the 5th), so that swapped date fields
    // are noticed. It reads back as terms.Contime "2024-03-06".
    h.terms = ContractTerms::signedOn(QDate(2024, 3, 6));
    // Ten different texts, 条款1 to 条款10, so a remark stored in the wrong column does not compare
    // equal.
    for (int i = 0; i < 10; ++i)
        h.terms.remarks[i] = QStringLiteral("条款%1").arg(i + 1);
    h.terms.ConAddress = QStringLiteral("宁波");
    h.terms.sequenceid = QStringLiteral("LS-7");
    h.terms.corp = QStringLiteral("赵六");
    h.terms.corp2 = QStringLiteral("钱七");
    return h;
}

inline ContractLine contractLine(int quantity, double price, const QDate &arrival = QDate(2024, 4, 1),
                                 const QString &model = kModel)
{
    ContractLine l;
    l.model = model;
    l.company = kBrand;
    l.quantity = quantity;
    l.price = price;
    l.total = quote::amountOf(price, quantity);
    l.unit = QStringLiteral("套");
    l.endtime = arrival;
    return l;
}

// Takes in the two number tables as well, so a number used up by a refused save or filing also
// counts as a change.
inline QStringList snapshot(Database &db)
{
    return testdb::snapshot(db, {"quotetable", "quotetable2", "quoteid", "contract", "contract2", "contractid"});
}

} // namespace quotefixture
