/*
 * Declares four tables for purchase orders and adds them to the schema catalogue: the drafts, the
 * filed lines, the order numbers and a one-column table named ordermark. ordertable's column names
 * must match the list in PurchaseOrderDraftRows and the names PurchaseOrderDraft uses in its rows
 * and SQL; a rename in one place alone breaks saving or loading.
 */
#include "PurchaseOrderSchema.h"

#include "SchemaCatalogue.h"

namespace {

// One length for order numbers in the three tables that hold them, so a number that fits one fits
// the others.
ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// Order drafts, header and the order's sums repeated on every line. Fixed
// positions: 5 model to 14 remark and 26 CoinType; the rest take the free
// places.
TableDef ordertable()
{
    // Positions count from zero, orderid being 0, so a column inserted before remark would shift
    // the fixed ones. endtime is text because it is stored as typed, unlike ordertime. The unique
    // index lets a line number occur once per order, so an old row cannot stay beside a new one
    // that reuses its number.
    return {QStringLiteral("ordertable"),
            {docNo(QStringLiteral("orderid")), partyName(QStringLiteral("supplier")), textCol(QStringLiteral("type"), 50),
             textCol(QStringLiteral("coin"), 20), dateCol(QStringLiteral("ordertime")), shortText(QStringLiteral("model")),
             shortText(QStringLiteral("company")), intCol(QStringLiteral("quantity")), moneyCol(QStringLiteral("unitprice")),
             moneyCol(QStringLiteral("total")), shortText(QStringLiteral("class")), textCol(QStringLiteral("units"), 20),
             shortText(QStringLiteral("pack")), shortText(QStringLiteral("endtime")), textCol(QStringLiteral("remark"), 200),
             intCol(QStringLiteral("mno")), shortText(QStringLiteral("telephone")), shortText(QStringLiteral("fax")),
             shortText(QStringLiteral("taskman")), shortText(QStringLiteral("orderman")), memoCol(QStringLiteral("remark1")),
             memoCol(QStringLiteral("remark2")), memoCol(QStringLiteral("remark3")), memoCol(QStringLiteral("remark4")),
             intCol(QStringLiteral("squantity")), moneyCol(QStringLiteral("stotal")), textCol(QStringLiteral("CoinType"), 20)},
            {},
            {{QStringLiteral("ux_ordertable_line"), {QStringLiteral("orderid"), QStringLiteral("mno")}, true}}};
}

// Filed order lines: the order history and the goods receipt's import read
// them by name, the import by order number.
TableDef ordertable2()
{
    // Differs from the drafts: the column is unit, not units, and mno, the two sums and CoinType
    // are absent, so a draft row cannot be copied across unchanged. Neither index is declared
    // unique, since lines of one order share its number and date.
    return {QStringLiteral("ordertable2"),
            {docNo(QStringLiteral("orderid")), partyName(QStringLiteral("supplier")), textCol(QStringLiteral("type"), 50),
             textCol(QStringLiteral("coin"), 20), dateCol(QStringLiteral("ordertime")), shortText(QStringLiteral("model")),
             shortText(QStringLiteral("company")), intCol(QStringLiteral("quantity")), moneyCol(QStringLiteral("unitprice")),
             moneyCol(QStringLiteral("total")), shortText(QStringLiteral("class")), textCol(QStringLiteral("unit"), 20),
             shortText(QStringLiteral("pack")), shortText(QStringLiteral("endtime")), textCol(QStringLiteral("remark"), 200),
             shortText(QStringLiteral("telephone")), shortText(QStringLiteral("fax")), shortText(QStringLiteral("taskman")),
             shortText(QStringLiteral("orderman")), memoCol(QStringLiteral("remark1")), memoCol(QStringLiteral("remark2")),
             memoCol(QStringLiteral("remark3")), memoCol(QStringLiteral("remark4"))},
            {},
            {{QStringLiteral("ix_ordertable2_orderid"), {QStringLiteral("orderid")}},
             {QStringLiteral("ix_ordertable2_ordertime"), {QStringLiteral("ordertime")}}}};
}

} // namespace

// The unique index on the orderid table makes the database refuse a number entered twice.
void registerPurchaseOrderTables(SchemaCatalogue &catalogue)
{
    catalogue.add(ordertable());
    catalogue.add(ordertable2());
    // Every order number ever issued.
    catalogue.add({QStringLiteral("orderid"),
                   {docNo(QStringLiteral("orderid"))},
                   {},
                   {{QStringLiteral("ux_orderid_orderid"), {QStringLiteral("orderid")}, true}}});
    catalogue.add({QStringLiteral("ordermark"), {intCol(QStringLiteral("mark"))}, {}, {}});
}
