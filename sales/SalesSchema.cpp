#include "SalesSchema.h"

#include "SalesHistoryMembers.h"
#include "ContractSchema.h"
#include "LocalSellHistory.h"
#include "QuoteSchema.h"
#include "ReturnSellSchema.h"
#include "SchemaCatalogue.h"
#include "SellSchema.h"

namespace {

// Widths shared with the master data: a party name is copied at its width.
ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// The sales ledger. The sales-return picker reads it by position: 0 sellid,
// 2 client, 8 model, 9 unit, 10 company, 11 depot, 12 quantity, 17 sumtotal,
// 19 taskman, 23 yesprice, 25 stockid, 31 qrate, 32 seid; the others follow
// the draft table's places. Nothing writes spare1 to spare3; they keep qrate
// and seid at their positions.
TableDef selltable2()
{
    const QString t = QStringLiteral("selltable2");
    return {t,
            {docNo(QStringLiteral("sellid")), dateCol(QStringLiteral("selltime")), partyName(QStringLiteral("client")),
             textCol(QStringLiteral("address"), 200), shortText(QStringLiteral("telephone")),
             shortText(QStringLiteral("noth")), shortText(QStringLiteral("banknumber")),
             textCol(QStringLiteral("bankname"), 100), shortText(QStringLiteral("model")),
             textCol(QStringLiteral("unit"), 20), shortText(QStringLiteral("company")), shortText(QStringLiteral("depot")),
             intCol(QStringLiteral("quantity")), intCol(QStringLiteral("alquantity")), moneyCol(QStringLiteral("inprice")),
             moneyCol(QStringLiteral("noprice")), moneyCol(QStringLiteral("total")), moneyCol(QStringLiteral("sumtotal")),
             moneyCol(QStringLiteral("selltotal")), shortText(QStringLiteral("taskman")), shortText(QStringLiteral("class")),
             textCol(QStringLiteral("addressing"), 200), textCol(QStringLiteral("calling"), 100),
             moneyCol(QStringLiteral("yesprice")), moneyCol(QStringLiteral("taxtotal")), docNo(QStringLiteral("stockid")),
             shortText(QStringLiteral("remark2")), memoCol(QStringLiteral("remark1")), shortText(QStringLiteral("spare1")),
             shortText(QStringLiteral("spare2")), shortText(QStringLiteral("spare3")), textCol(QStringLiteral("qrate"), 20),
             intCol(QStringLiteral("seid"))},
            {},
            {{QStringLiteral("ix_selltable2_selltime"), {QStringLiteral("selltime")}},
             {QStringLiteral("ix_selltable2_sellid"), {QStringLiteral("sellid"), QStringLiteral("seid")}},
             {QStringLiteral("ix_selltable2_client"), {QStringLiteral("client")}}}};
}

// The stock lots each sale line drew; a return gives back to the same lots.
TableDef selldetail()
{
    return {QStringLiteral("selldetail"),
            {docNo(QStringLiteral("sellid")), dateCol(QStringLiteral("selltime")), partyName(QStringLiteral("client")),
             shortText(QStringLiteral("model")), shortText(QStringLiteral("company")), intCol(QStringLiteral("quantity")),
             moneyCol(QStringLiteral("yesprice")), moneyCol(QStringLiteral("noprice")), moneyCol(QStringLiteral("total")),
             moneyCol(QStringLiteral("selltotal")), docNo(QStringLiteral("stockid")), textCol(QStringLiteral("stid"), 10),
             intCol(QStringLiteral("seid"))},
            {},
            {{QStringLiteral("ix_selldetail_sellid"), {QStringLiteral("sellid"), QStringLiteral("seid")}},
             {QStringLiteral("ix_selldetail_client"), {QStringLiteral("client")}},
             {QStringLiteral("ix_selldetail_model"),
              {QStringLiteral("model"), QStringLiteral("company"), QStringLiteral("selltime")}},
             // The sales history of one model and brand, in its order.
             {QStringLiteral("ix_selldetail_listorder"), LocalSellHistory::listOrder()}}};
}

// Receivable lines; a line is open while total > alreadytotal.
TableDef sellfinance()
{
    return {QStringLiteral("sellfinance"),
            {docNo(QStringLiteral("sellno")), dateCol(QStringLiteral("selltime")), partyName(QStringLiteral("client")),
             shortText(QStringLiteral("taskman")), textCol(QStringLiteral("address"), 200),
             shortText(QStringLiteral("telephone")), shortText(QStringLiteral("model")),
             shortText(QStringLiteral("company")), intCol(QStringLiteral("quantity")), moneyCol(QStringLiteral("price")),
             moneyCol(QStringLiteral("total")), shortText(QStringLiteral("noth")), intCol(QStringLiteral("tax")),
             textCol(QStringLiteral("type"), 20), moneyCol(QStringLiteral("alreadytotal")),
             moneyCol(QStringLiteral("selltotal")), textCol(QStringLiteral("yesno"), 10), intCol(QStringLiteral("seid"))},
            {},
            {{QStringLiteral("ix_sellfinance_client"), {QStringLiteral("client")}},
             // The credit check sums a customer's open receivables from the
             // index alone.
             {QStringLiteral("ix_sellfinance_credit"),
              {QStringLiteral("client"), QStringLiteral("total"), QStringLiteral("alreadytotal")},
              false,
              QStringLiteral("alreadytotal <> total")},
             // The receipt picker lists the bills with open receivables in this
             // order, a page at a time.
             {QStringLiteral("ix_sellfinance_opendocs"),
              {QStringLiteral("selltime"), QStringLiteral("sellno"), QStringLiteral("client")},
              false,
              QStringLiteral("alreadytotal <> total AND total > alreadytotal")},
             {QStringLiteral("ix_sellfinance_sellno"), {QStringLiteral("sellno"), QStringLiteral("seid")}},
             {QStringLiteral("ix_sellfinance_selltime"), {QStringLiteral("selltime")}}}};
}

// The sales journal; returns are negative rows.
TableDef sellclient()
{
    return {QStringLiteral("sellclient"),
            {dateCol(QStringLiteral("srtime")), partyName(QStringLiteral("client")), shortText(QStringLiteral("taskman")),
             shortText(QStringLiteral("model")), shortText(QStringLiteral("company")), shortText(QStringLiteral("depot")),
             intCol(QStringLiteral("quantity")), moneyCol(QStringLiteral("yesprice")), moneyCol(QStringLiteral("noprice")),
             moneyCol(QStringLiteral("total")), docNo(QStringLiteral("srid"))},
            {},
            {{QStringLiteral("ix_sellclient_srtime"), {QStringLiteral("srtime")}},
             {QStringLiteral("ix_sellclient_client"), {QStringLiteral("client")}},
             {QStringLiteral("ix_sellclient_srid"), {QStringLiteral("srid")}}}};
}

} // namespace

void registerSalesTables(SchemaCatalogue &catalogue)
{
    catalogue.add(selltable2());
    catalogue.add(selldetail());
    catalogue.add(sellfinance());
    catalogue.add(sellclient());
    registerSellTables(catalogue);
    registerReturnSellTables(catalogue);
    registerQuoteTables(catalogue);
    registerContractTables(catalogue);
    historymembers::addListIndexes(catalogue, salesHistoryMembers());
}
