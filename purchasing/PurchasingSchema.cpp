/*
 * Defines the goods-received ledger, the purchase journal and the payables, and adds them to the
 * catalogue along with the tables of the other purchasing modules. Each table function returns a
 * plain TableDef value; nothing touches a database here. The ledger and the payables both carry
 * stockno and stid and are indexed on that pair, which is how one receipt line is found in either
 * table. Changing a name, a width or the column order here changes what the pickers and the
 * posting code read.
 */
#include "PurchasingSchema.h"

#include "GoodsReceiptSchema.h"
#include "InquirySchema.h"
#include "PurchaseOrderSchema.h"
#include "PurchaseReturnSchema.h"
#include "SchemaCatalogue.h"

namespace {

// Width 30 for each document number. The return tables use the same width for stockno, so a
// receipt number copied from one table to another fits; change the helpers together.
ColumnDef docNo(const QString &name) { return textCol(name, 30); }
// Supplier names get 100 characters here and in the return tables, for the same reason.
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// The goods-received ledger. The purchase-return picker reads it by
// position: 1 supplier, 4 model, 5 company, 6 quantity, 7 depot, 8 unit,
// 9 pack, 14 inprice, 19 total, 27 alquantity, 28 stid.
TableDef stocktable2()
{
    // Positions count from 0, so stockno is 0 and stid is 28. A column inserted in the middle
    // would shift everything after it and make the picker read wrong fields; a new one belongs
    // after stid. In the last index, false means not unique and is written out only to reach the
    // condition behind it. A line with quantity 10 and alquantity 4 is in that index; once
    // alquantity reaches 10 it drops out.
    return {QStringLiteral("stocktable2"),
            {docNo(QStringLiteral("stockno")), partyName(QStringLiteral("supplier")), textCol(QStringLiteral("type"), 50),
             textCol(QStringLiteral("coin"), 20), shortText(QStringLiteral("model")), shortText(QStringLiteral("company")),
             intCol(QStringLiteral("quantity")), shortText(QStringLiteral("depot")), textCol(QStringLiteral("unit"), 20),
             shortText(QStringLiteral("pack")), shortText(QStringLiteral("class")), intCol(QStringLiteral("inquantity")),
             moneyCol(QStringLiteral("price")), moneyCol(QStringLiteral("rate")), moneyCol(QStringLiteral("inprice")),
             moneyCol(QStringLiteral("pricecost")), moneyCol(QStringLiteral("retail")), moneyCol(QStringLiteral("job")),
             moneyCol(QStringLiteral("minprice")), moneyCol(QStringLiteral("total")), moneyCol(QStringLiteral("cost")),
             shortText(QStringLiteral("taskman")), moneyCol(QStringLiteral("costtotal")),
             dateCol(QStringLiteral("stocktime")), shortText(QStringLiteral("telephone")),
             textCol(QStringLiteral("address"), 200), shortText(QStringLiteral("fax")), intCol(QStringLiteral("alquantity")),
             intCol(QStringLiteral("stid"))},
            {},
            {{QStringLiteral("ix_stocktable2_stockno"), {QStringLiteral("stockno"), QStringLiteral("stid")}},
             {QStringLiteral("ix_stocktable2_stocktime"), {QStringLiteral("stocktime")}},
             {QStringLiteral("ix_stocktable2_supplier"), {QStringLiteral("supplier")}},
             // The purchase return's receipt picker lists the receipts with lines
             // not fully returned, in this order, a page at a time.
             {QStringLiteral("ix_stocktable2_returnable"),
              {QStringLiteral("stockno"), QStringLiteral("depot"), QStringLiteral("supplier")},
              false,
              QStringLiteral("quantity > alquantity")}}};
}

// The purchase journal; purchase returns are negative rows.
TableDef stocksupplier()
{
    // One document may have several lines, so the index on srid is not unique. The table has no
    // stid: a row leads back to its document, but not to one particular receipt line.
    return {QStringLiteral("stocksupplier"),
            {docNo(QStringLiteral("srid")), partyName(QStringLiteral("supplier")), shortText(QStringLiteral("model")),
             shortText(QStringLiteral("company")), intCol(QStringLiteral("quantity")), shortText(QStringLiteral("depot")),
             moneyCol(QStringLiteral("price")), shortText(QStringLiteral("taskman")), moneyCol(QStringLiteral("total")),
             dateCol(QStringLiteral("srtime"))},
            {},
            {{QStringLiteral("ix_stocksupplier_srtime"), {QStringLiteral("srtime")}},
             {QStringLiteral("ix_stocksupplier_supplier"), {QStringLiteral("supplier")}},
             {QStringLiteral("ix_stocksupplier_srid"), {QStringLiteral("srid")}}}};
}

// Payable lines; a line is open while total > alreadytotal.
TableDef stockfinance()
{
    // The condition of the last index is the definition of an open line: with total 500 and
    // alreadytotal 200 the line is in it, and at 500 paid it leaves. A query has to repeat this
    // condition for the database to be able to use the index.
    return {QStringLiteral("stockfinance"),
            {shortText(QStringLiteral("fax")), textCol(QStringLiteral("address"), 200),
             shortText(QStringLiteral("telephone")), docNo(QStringLiteral("stockno")), partyName(QStringLiteral("supplier")),
             textCol(QStringLiteral("type"), 50), shortText(QStringLiteral("model")), shortText(QStringLiteral("company")),
             intCol(QStringLiteral("quantity")), moneyCol(QStringLiteral("price")), shortText(QStringLiteral("taskman")),
             moneyCol(QStringLiteral("total")), dateCol(QStringLiteral("stocktime")),
             moneyCol(QStringLiteral("alreadytotal")), moneyCol(QStringLiteral("owetotal")), intCol(QStringLiteral("tax")),
             intCol(QStringLiteral("stid"))},
            {},
            {{QStringLiteral("ix_stockfinance_supplier"), {QStringLiteral("supplier")}},
             {QStringLiteral("ix_stockfinance_stockno"), {QStringLiteral("stockno"), QStringLiteral("stid")}},
             {QStringLiteral("ix_stockfinance_stocktime"), {QStringLiteral("stocktime")}},
             // The payment picker lists the receipts with open payables in this
             // order, a page at a time.
             {QStringLiteral("ix_stockfinance_opendocs"),
              {QStringLiteral("stocktime"), QStringLiteral("stockno"), QStringLiteral("supplier")},
              false,
              QStringLiteral("total > alreadytotal")}}};
}

} // namespace

// The table functions above are local to this file, so a new one reaches the catalogue only if it
// is added to this list.
void registerPurchasingTables(SchemaCatalogue &catalogue)
{
    registerGoodsReceiptTables(catalogue);
    catalogue.add(stocktable2());
    catalogue.add(stocksupplier());
    catalogue.add(stockfinance());
    registerPurchaseReturnTables(catalogue);
    registerInquiryTables(catalogue);
    registerPurchaseOrderTables(catalogue);
}
