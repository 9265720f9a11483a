#include "PurchaseReturnSchema.h"

#include "SchemaCatalogue.h"

namespace {

ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// Purchase-return drafts, header repeated on every line. The draft picker's
// positions: 2 taskman, 3 supplier, 5 model, 6 company, 7 unit, 8 quantity,
// 9 price, 10 pack, 11 depot, 12 total, 16 remark, 17 stquantity,
// 18 restquantity, 19 stid; number, date, receipt, line number and the sums
// take the free places.
TableDef returntable()
{
    return {QStringLiteral("returntable"),
            {docNo(QStringLiteral("returnid")), dateCol(QStringLiteral("returntime")), shortText(QStringLiteral("taskman")),
             partyName(QStringLiteral("supplier")), docNo(QStringLiteral("stockno")), shortText(QStringLiteral("model")),
             shortText(QStringLiteral("company")), textCol(QStringLiteral("unit"), 20), intCol(QStringLiteral("quantity")),
             moneyCol(QStringLiteral("price")), shortText(QStringLiteral("pack")), shortText(QStringLiteral("depot")),
             moneyCol(QStringLiteral("total")), intCol(QStringLiteral("mno")), intCol(QStringLiteral("squantity")),
             moneyCol(QStringLiteral("stotal")), memoCol(QStringLiteral("remark")), intCol(QStringLiteral("stquantity")),
             intCol(QStringLiteral("restquantity")), intCol(QStringLiteral("stid"))},
            {},
            // A return is saved, loaded and posted by its number; two saves of
            // one return at once cannot leave its lines twice.
            {{QStringLiteral("ux_returntable_line"), {QStringLiteral("returnid"), QStringLiteral("mno")}, true}}};
}

// The posted purchase returns, one row per line; the history reads them by
// date.
TableDef returntable2()
{
    return {QStringLiteral("returntable2"),
            {docNo(QStringLiteral("returnid")), dateCol(QStringLiteral("returntime")), docNo(QStringLiteral("stockno")),
             partyName(QStringLiteral("supplier")), shortText(QStringLiteral("model")), shortText(QStringLiteral("company")),
             textCol(QStringLiteral("unit"), 20), intCol(QStringLiteral("quantity")), moneyCol(QStringLiteral("price")),
             shortText(QStringLiteral("pack")), shortText(QStringLiteral("depot")), moneyCol(QStringLiteral("total")),
             shortText(QStringLiteral("taskman"))},
            {},
            {{QStringLiteral("ix_returntable2_returntime"), {QStringLiteral("returntime")}},
             {QStringLiteral("ix_returntable2_returnid"), {QStringLiteral("returnid")}},
             {QStringLiteral("ix_returntable2_supplier"), {QStringLiteral("supplier")}}}};
}

} // namespace

void registerPurchaseReturnTables(SchemaCatalogue &catalogue)
{
    catalogue.add(returntable());
    // Every purchase-return number ever issued.
    catalogue.add({QStringLiteral("returnid"),
                   {docNo(QStringLiteral("returnid"))},
                   {},
                   {{QStringLiteral("ux_returnid_returnid"), {QStringLiteral("returnid")}, true}}});
    catalogue.add(returntable2());
    catalogue.add({QStringLiteral("returnmark"), {intCol(QStringLiteral("mark"))}, {}, {}});
}
