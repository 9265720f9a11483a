#include "ReturnSellSchema.h"

#include "SchemaCatalogue.h"

namespace {

ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// Sales-return drafts, header repeated on every line. The draft picker's
// positions: 2 client, 3 unit, 4 model, 5 company, 6 quantity, 7 inprice,
// 8 sumtotal, 9 depot, 17 stockid, 19 remark1, 25 seid, 26 sequantity; the
// header and the line number take the free places.
TableDef returnsell()
{
    return {QStringLiteral("returnsell"),
            {docNo(QStringLiteral("returnsellid")), docNo(QStringLiteral("sellid")), partyName(QStringLiteral("client")),
             textCol(QStringLiteral("unit"), 20), shortText(QStringLiteral("model")), shortText(QStringLiteral("company")),
             intCol(QStringLiteral("quantity")), moneyCol(QStringLiteral("inprice")), moneyCol(QStringLiteral("sumtotal")),
             shortText(QStringLiteral("depot")), dateCol(QStringLiteral("returnselltime")),
             shortText(QStringLiteral("taskman")), textCol(QStringLiteral("address"), 200),
             shortText(QStringLiteral("telephone")), shortText(QStringLiteral("noth")),
             shortText(QStringLiteral("banknumber")), textCol(QStringLiteral("bankname"), 100),
             docNo(QStringLiteral("stockid")), intCol(QStringLiteral("mno")), memoCol(QStringLiteral("remark1")),
             textCol(QStringLiteral("remark2"), 200), shortText(QStringLiteral("remark3")),
             moneyCol(QStringLiteral("stotal")), intCol(QStringLiteral("squantity")), textCol(QStringLiteral("qrate"), 20),
             intCol(QStringLiteral("seid")), intCol(QStringLiteral("sequantity"))},
            {},
            // Saved, loaded and posted by number; two saves of one return at
            // once cannot leave its lines twice.
            {{QStringLiteral("ux_returnsell_line"), {QStringLiteral("returnsellid"), QStringLiteral("mno")}, true}}};
}

// Posted sales-return lines, in the order the posting writes them.
TableDef returnsell2()
{
    return {QStringLiteral("returnsell2"),
            {docNo(QStringLiteral("returnsellid")), docNo(QStringLiteral("sellid")), dateCol(QStringLiteral("returnselltime")),
             shortText(QStringLiteral("taskman")), shortText(QStringLiteral("model")), shortText(QStringLiteral("company")),
             textCol(QStringLiteral("unit"), 20), shortText(QStringLiteral("depot")), intCol(QStringLiteral("quantity")),
             moneyCol(QStringLiteral("inprice")), moneyCol(QStringLiteral("sumtotal")), partyName(QStringLiteral("client")),
             docNo(QStringLiteral("stockid")), textCol(QStringLiteral("address"), 200),
             shortText(QStringLiteral("telephone")), shortText(QStringLiteral("noth")),
             shortText(QStringLiteral("banknumber")), textCol(QStringLiteral("bankname"), 100),
             memoCol(QStringLiteral("remark1")), textCol(QStringLiteral("remark2"), 200),
             shortText(QStringLiteral("remark3"))},
            {},
            // The return history reads a date range; a sale's returns by its number.
            {{QStringLiteral("ix_returnsell2_returnselltime"), {QStringLiteral("returnselltime")}},
             {QStringLiteral("ix_returnsell2_returnsellid"), {QStringLiteral("returnsellid")}},
             {QStringLiteral("ix_returnsell2_sellid"), {QStringLiteral("sellid")}}}};
}

} // namespace

void registerReturnSellTables(SchemaCatalogue &catalogue)
{
    catalogue.add(returnsell());
    catalogue.add(returnsell2());
    // Every sales-return number ever issued.
    catalogue.add({QStringLiteral("returnsellid"),
                   {docNo(QStringLiteral("returnsellid"))},
                   {},
                   {{QStringLiteral("ux_returnsellid_returnsellid"), {QStringLiteral("returnsellid")}, true}}});
    catalogue.add({QStringLiteral("returnsellmark"), {intCol(QStringLiteral("mark"))}, {}, {}});
}
