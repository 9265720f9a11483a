/*
 * Describes the tables of the loan return and adds them to the catalogue: the draft, the ledger it
 * is posted to, the issued numbers and a mark. Draft and ledger hold one row per line with the
 * header fields repeated in each row, so a document can be read back by its number alone.
 */
#include "StockMovesSchema.h"

#include "SchemaCatalogue.h"

namespace {

// These shared widths keep a column that occurs in both draft and ledger the same size, so a draft
// value fits the ledger when it is posted.
ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// Loan-return drafts. Fixed positions: 3 model, 4 company, 5 quantity,
// 7 rltime, 8 taskman, 9 stockid, 11 stid, 12 depot, 13 alquantity; loanmno,
// the key of the loan line returned, comes last.
TableDef returnloan()
{
    // mno tells the lines of one draft apart, while loanmno may repeat when two lines return goods
    // on the same loan line.
    return {QStringLiteral("returnloan"),
            {docNo(QStringLiteral("returnloanid")), docNo(QStringLiteral("loanid")), partyName(QStringLiteral("client")),
             shortText(QStringLiteral("model")), shortText(QStringLiteral("company")), intCol(QStringLiteral("quantity")),
             textCol(QStringLiteral("remark"), 200), shortText(QStringLiteral("rltime")),
             shortText(QStringLiteral("taskman")), docNo(QStringLiteral("stockid")), intCol(QStringLiteral("mno")),
             intCol(QStringLiteral("stid")), shortText(QStringLiteral("depot")), intCol(QStringLiteral("alquantity")),
             intCol(QStringLiteral("loanmno"))},
            {},
            {{QStringLiteral("ux_returnloan_line"), {QStringLiteral("returnloanid"), QStringLiteral("mno")}, true}}};
}

TableDef returnloan2()
{
    // The columns match by name the eleven values that insertLedgerRow writes. The draft's mno,
    // stid, depot and alquantity are not carried over; loanid and loanmno tie a ledger row back to
    // its loan line.
    return {QStringLiteral("returnloan2"),
            {docNo(QStringLiteral("returnloanid")), docNo(QStringLiteral("loanid")), partyName(QStringLiteral("client")),
             shortText(QStringLiteral("model")), shortText(QStringLiteral("company")), intCol(QStringLiteral("quantity")),
             textCol(QStringLiteral("remark"), 200), shortText(QStringLiteral("rltime")),
             shortText(QStringLiteral("taskman")), docNo(QStringLiteral("stockid")), intCol(QStringLiteral("loanmno"))},
            {},
            // The history reads a date range.
            {{QStringLiteral("ix_returnloan2_returnloanid"), {QStringLiteral("returnloanid")}},
             {QStringLiteral("ix_returnloan2_loan"), {QStringLiteral("loanid"), QStringLiteral("loanmno")}},
             {QStringLiteral("ix_returnloan2_rltime"), {QStringLiteral("rltime")}}}};
}

} // namespace

void registerReturnLoanTables(SchemaCatalogue &catalogue)
{
    catalogue.add(returnloan());
    catalogue.add(returnloan2());
    // Every loan-return number ever issued.
    catalogue.add({QStringLiteral("returnloanid"),
                   {docNo(QStringLiteral("returnloanid"))},
                   {},
                   {{QStringLiteral("ux_returnloanid_returnloanid"), {QStringLiteral("returnloanid")}, true}}});
    catalogue.add({QStringLiteral("returnloanmark"), {intCol(QStringLiteral("mark"))}, {}, {}});
}
