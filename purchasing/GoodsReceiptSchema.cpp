#include "GoodsReceiptSchema.h"

#include "SchemaCatalogue.h"

namespace {

ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// Goods-received drafts, header repeated on every line. The draft picker
// reads them by position: 4 model, 5 company, 6 quantity, 7 depot, 8 unit,
// 9 pack, 10 class, 12 price, 13 rate, 14 inprice, 15 pricecost, 16 retail,
// 17 job, 18 minprice, 19 total, 20 taskman, 21 costtotal, 25 stocktime,
// 26 inquantity, 30 remark, 31 ReceType, 32 CoinType.
TableDef stocktable()
{
    return {QStringLiteral("stocktable"),
            {intCol(QStringLiteral("mno")), docNo(QStringLiteral("stockno")), partyName(QStringLiteral("supplier")),
             textCol(QStringLiteral("type"), 50), shortText(QStringLiteral("model")), shortText(QStringLiteral("company")),
             intCol(QStringLiteral("quantity")), shortText(QStringLiteral("depot")), textCol(QStringLiteral("unit"), 20),
             shortText(QStringLiteral("pack")), shortText(QStringLiteral("class")), textCol(QStringLiteral("coin"), 20),
             moneyCol(QStringLiteral("price")), moneyCol(QStringLiteral("rate")), moneyCol(QStringLiteral("inprice")),
             moneyCol(QStringLiteral("pricecost")), moneyCol(QStringLiteral("retail")), moneyCol(QStringLiteral("job")),
             moneyCol(QStringLiteral("minprice")), moneyCol(QStringLiteral("total")), shortText(QStringLiteral("taskman")),
             moneyCol(QStringLiteral("costtotal")), moneyCol(QStringLiteral("cost")),
             shortText(QStringLiteral("telephone")), textCol(QStringLiteral("address"), 200),
             dateCol(QStringLiteral("stocktime")), intCol(QStringLiteral("inquantity")), shortText(QStringLiteral("fax")),
             moneyCol(QStringLiteral("stotal")), intCol(QStringLiteral("squantity")), memoCol(QStringLiteral("remark")),
             textCol(QStringLiteral("ReceType"), 20), textCol(QStringLiteral("CoinType"), 20)},
            {},
            // A draft is saved, loaded and posted by its number; two saves of
            // one draft at once cannot leave its lines twice.
            {{QStringLiteral("ux_stocktable_line"), {QStringLiteral("stockno"), QStringLiteral("mno")}, true}}};
}

} // namespace

void registerGoodsReceiptTables(SchemaCatalogue &catalogue)
{
    catalogue.add(stocktable());
    // Every goods-received number ever issued.
    catalogue.add({QStringLiteral("stockid"),
                   {docNo(QStringLiteral("stockno"))},
                   {},
                   {{QStringLiteral("ux_stockid_stockno"), {QStringLiteral("stockno")}, true}}});
    catalogue.add({QStringLiteral("stockmark"), {intCol(QStringLiteral("mark"))}, {}, {}});
}
