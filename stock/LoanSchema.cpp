#include "StockMovesSchema.h"

#include "SchemaCatalogue.h"

namespace {

ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// Loan drafts, the header repeated on every line. Fixed positions: 2 model,
// 3 company, 4 quantity, 5 price, 6 returntime, 10 stockid.
TableDef loantable()
{
    return {QStringLiteral("loantable"),
            {intCol(QStringLiteral("mno")), docNo(QStringLiteral("loanid")), shortText(QStringLiteral("model")),
             shortText(QStringLiteral("company")), intCol(QStringLiteral("quantity")), moneyCol(QStringLiteral("price")),
             shortText(QStringLiteral("returntime")), partyName(QStringLiteral("client")),
             shortText(QStringLiteral("taskman")), textCol(QStringLiteral("remark"), 200), docNo(QStringLiteral("stockid")),
             dateCol(QStringLiteral("loantime")), intCol(QStringLiteral("squantity")), shortText(QStringLiteral("depot")),
             intCol(QStringLiteral("stid"))},
            {},
            {{QStringLiteral("ux_loantable_line"), {QStringLiteral("loanid"), QStringLiteral("mno")}, true}}};
}

// Posted loan lines. Fixed positions: 0 loanid, 1 client, 2 model,
// 3 company, 4 quantity, 10 stockid, 11 alquantity; mno, the line's own key
// that a return names, comes last.
TableDef loantable2()
{
    return {QStringLiteral("loantable2"),
            {docNo(QStringLiteral("loanid")), partyName(QStringLiteral("client")), shortText(QStringLiteral("model")),
             shortText(QStringLiteral("company")), intCol(QStringLiteral("quantity")), shortText(QStringLiteral("taskman")),
             moneyCol(QStringLiteral("price")), shortText(QStringLiteral("returntime")),
             textCol(QStringLiteral("remark"), 200), dateCol(QStringLiteral("loantime")), docNo(QStringLiteral("stockid")),
             intCol(QStringLiteral("alquantity")), shortText(QStringLiteral("depot")), intCol(QStringLiteral("stid")),
             intCol(QStringLiteral("mno"))},
            {},
            // A return raises one line by its key; the loan picker lists
            // only loans with open lines; the history reads a date range.
            {{QStringLiteral("ux_loantable2_line"), {QStringLiteral("loanid"), QStringLiteral("mno")}, true},
             {QStringLiteral("ix_loantable2_open"), {QStringLiteral("loanid")}, false,
              QStringLiteral("quantity > alquantity")},
             {QStringLiteral("ix_loantable2_loantime"), {QStringLiteral("loantime")}}}};
}

} // namespace

void registerLoanTables(SchemaCatalogue &catalogue)
{
    catalogue.add(loantable());
    catalogue.add(loantable2());
    // Every loan number ever issued.
    catalogue.add({QStringLiteral("loanid"),
                   {docNo(QStringLiteral("loanid"))},
                   {},
                   {{QStringLiteral("ux_loanid_loanid"), {QStringLiteral("loanid")}, true}}});
    catalogue.add({QStringLiteral("loanmark"), {intCol(QStringLiteral("mark"))}, {}, {}});
}
