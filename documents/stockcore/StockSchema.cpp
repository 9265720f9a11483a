#include "StockSchema.h"

#include "SchemaCatalogue.h"

namespace {

ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// Stock totals, one per model, brand and warehouse. The safety-limits window
// reads whole rows by position, so the order is fixed.
TableDef storage()
{
    return {QStringLiteral("storage"),
            {shortText(QStringLiteral("model")), shortText(QStringLiteral("company")), textCol(QStringLiteral("unit"), 20),
             shortText(QStringLiteral("pack")), shortText(QStringLiteral("depot")), intCol(QStringLiteral("quantity")),
             intCol(QStringLiteral("lowquantity")), intCol(QStringLiteral("highquantity"))},
            {},
            // Postings raise and lower one total by this key; insert-or-nothing
            // relies on it being unique.
            {{QStringLiteral("ux_storage_key"),
              {QStringLiteral("model"), QStringLiteral("company"), QStringLiteral("depot")},
              true}}};
}

// Stock lots. The lot look-ups read them by position: 0 stockid, 5 model,
// 6 class, 8 pricecost, 10 inprice, 11 job, 12 retail, 13 unit, 14 company,
// 15 depot, 16 quantity, 17 stocktime, 20 minprice, 21 loanquantity, 22 pack,
// 23 stid; the other nine fill the places between.
TableDef storagedetail()
{
    return {QStringLiteral("storagedetail"),
            {docNo(QStringLiteral("stockid")), partyName(QStringLiteral("supplier")), shortText(QStringLiteral("taskman")),
             shortText(QStringLiteral("telephone")), textCol(QStringLiteral("address"), 200),
             shortText(QStringLiteral("model")), shortText(QStringLiteral("class")), moneyCol(QStringLiteral("rate")),
             moneyCol(QStringLiteral("pricecost")), moneyCol(QStringLiteral("price")), moneyCol(QStringLiteral("inprice")),
             moneyCol(QStringLiteral("job")), moneyCol(QStringLiteral("retail")), textCol(QStringLiteral("unit"), 20),
             shortText(QStringLiteral("company")), shortText(QStringLiteral("depot")), intCol(QStringLiteral("quantity")),
             dateCol(QStringLiteral("stocktime")), moneyCol(QStringLiteral("total")), shortText(QStringLiteral("fax")),
             moneyCol(QStringLiteral("minprice")), intCol(QStringLiteral("loanquantity")), shortText(QStringLiteral("pack")),
             intCol(QStringLiteral("stid")), textCol(QStringLiteral("CoinType"), 20)},
            {},
            // Draws read the open lots of one model, brand and warehouse oldest
            // first and stop when the demand is met; emptied lots stay in the
            // table and must not be read.
            {{QStringLiteral("ix_storagedetail_openlots"),
              {QStringLiteral("model"), QStringLiteral("company"), QStringLiteral("depot"), QStringLiteral("stocktime"),
               QStringLiteral("stockid"), QStringLiteral("stid")},
              false,
              QStringLiteral("quantity > 0")},
             // The stock-batch look-ups list the lots holding or lending stock in
             // this order, page by page as the list scrolls; the brand is there
             // for their search to be matched without reading the lot.
             {QStringLiteral("ix_storagedetail_listed"),
              {QStringLiteral("model"), QStringLiteral("stocktime"), QStringLiteral("stockid"), QStringLiteral("stid"),
               QStringLiteral("company")},
              false,
              QStringLiteral("(quantity > 0 OR loanquantity > 0)")},
             // Whether a stock has any lot at all, emptied ones included.
             {QStringLiteral("ix_storagedetail_stock"),
              {QStringLiteral("model"), QStringLiteral("company"), QStringLiteral("depot")}},
             {QStringLiteral("ix_storagedetail_stockid"), {QStringLiteral("stockid"), QStringLiteral("stid")}},
             {QStringLiteral("ix_storagedetail_supplier"), {QStringLiteral("supplier")}},
             // The stock value rankings read the lots that entered stock in a range.
             {QStringLiteral("ix_storagedetail_stocktime"), {QStringLiteral("stocktime")}}}};
}

} // namespace

KeyTableDef lotKeys()
{
    return {QStringLiteral("lotkeys"), QStringLiteral("storagedetail"), {QStringLiteral("model"), QStringLiteral("company")}};
}

void registerStockTables(SchemaCatalogue &catalogue)
{
    catalogue.add(storage());
    catalogue.add(storagedetail());
    catalogue.addKeyTable(lotKeys());
}
