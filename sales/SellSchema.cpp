#include "SellSchema.h"

#include "SchemaCatalogue.h"

namespace {

ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// Sales bill drafts, header repeated on every line. The draft picker's
// positions: 0 sellid, 1 selltime, 2 client, 3 address, 4 telephone, 5 noth,
// 6 banknumber, 7 bankname, 8 model, 9 units, 10 company, 11 depot,
// 12 quantity, 14 inprice, 15 noprice, 16 total, 17 sumtotal, 18 selltotal,
// 19 taskman, 20 class, 21 addressing, 22 calling, 23 yesprice, 24 taxtotal,
// 25 stockid, 27 remark1, 33 types, 34 qrate. The line number and the bill's
// sums take the free places; spare1 and spare2 only hold types and qrate at
// theirs.
TableDef selltable()
{
    return {QStringLiteral("selltable"),
            {docNo(QStringLiteral("sellid")), dateCol(QStringLiteral("selltime")), partyName(QStringLiteral("client")),
             textCol(QStringLiteral("address"), 200), shortText(QStringLiteral("telephone")),
             shortText(QStringLiteral("noth")), shortText(QStringLiteral("banknumber")),
             textCol(QStringLiteral("bankname"), 100), shortText(QStringLiteral("model")),
             textCol(QStringLiteral("units"), 20), shortText(QStringLiteral("company")), shortText(QStringLiteral("depot")),
             intCol(QStringLiteral("quantity")), intCol(QStringLiteral("mno")), moneyCol(QStringLiteral("inprice")),
             moneyCol(QStringLiteral("noprice")), moneyCol(QStringLiteral("total")), moneyCol(QStringLiteral("sumtotal")),
             moneyCol(QStringLiteral("selltotal")), shortText(QStringLiteral("taskman")), shortText(QStringLiteral("class")),
             textCol(QStringLiteral("addressing"), 200), textCol(QStringLiteral("calling"), 100),
             moneyCol(QStringLiteral("yesprice")), moneyCol(QStringLiteral("taxtotal")), docNo(QStringLiteral("stockid")),
             shortText(QStringLiteral("remark2")), memoCol(QStringLiteral("remark1")), textCol(QStringLiteral("dtotal"), 200),
             moneyCol(QStringLiteral("stotal")), intCol(QStringLiteral("squantity")), shortText(QStringLiteral("spare1")),
             shortText(QStringLiteral("spare2")), textCol(QStringLiteral("types"), 50), textCol(QStringLiteral("qrate"), 20)},
            {},
            // A bill is saved, loaded and posted by its number; two saves of
            // one bill at once cannot leave its lines twice.
            {{QStringLiteral("ux_selltable_line"), {QStringLiteral("sellid"), QStringLiteral("mno")}, true}}};
}

} // namespace

void registerSellTables(SchemaCatalogue &catalogue)
{
    catalogue.add(selltable());
    // Every sales bill number ever issued.
    catalogue.add({QStringLiteral("sellid"),
                   {docNo(QStringLiteral("sellid"))},
                   {},
                   {{QStringLiteral("ux_sellid_sellid"), {QStringLiteral("sellid")}, true}}});
    catalogue.add({QStringLiteral("sellmark"), {intCol(QStringLiteral("mark"))}, {}, {}});
}
