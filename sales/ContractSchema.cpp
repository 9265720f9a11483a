/*
 * Declares the contract's four tables to the schema catalogue. Drafts and ledger are built from
 * one column list, so a filed row finds the same columns in contract2, apart from Dtotal. The
 * names must match the list in draftTable(), by which rows are loaded, filed and printed.
 */
#include "ContractSchema.h"

#include "SchemaCatalogue.h"

namespace {

// These three fix the width of a kind of field in one place. A contract number has the same 30
// characters in the drafts, the ledger and the counter.
ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// The columns of drafts and ledger, in the order of the inserts; the ledger
// has no Dtotal.
QList<ColumnDef> contractColumns()
{
    // A column added here also needs an entry in draftTable(), or filing leaves it out of the
    // columns it hands on.
    QList<ColumnDef> c{docNo(QStringLiteral("contractid")),     partyName(QStringLiteral("client")),
                       textCol(QStringLiteral("type"), 20),      textCol(QStringLiteral("coin"), 20),
                       textCol(QStringLiteral("address"), 200),  shortText(QStringLiteral("postcode")),
                       textCol(QStringLiteral("bankname"), 100), shortText(QStringLiteral("banknumber")),
                       shortText(QStringLiteral("noth")),        shortText(QStringLiteral("telephone")),
                       shortText(QStringLiteral("fax")),         shortText(QStringLiteral("model")),
                       shortText(QStringLiteral("company")),     intCol(QStringLiteral("quantity")),
                       moneyCol(QStringLiteral("price")),        moneyCol(QStringLiteral("total")),
                       textCol(QStringLiteral("unit"), 20),      dateCol(QStringLiteral("endtime")),
                       dateCol(QStringLiteral("ontime")),        intCol(QStringLiteral("mno"))};
    // Memo columns, as clauses are typed in multi-line boxes and have no width set here.
    for (int i = 1; i <= 10; ++i)
        c << memoCol(QStringLiteral("remark%1").arg(i));
    c << textCol(QStringLiteral("ConAddress"), 200) << dateCol(QStringLiteral("Contime"))
      << shortText(QStringLiteral("sequenceid")) << shortText(QStringLiteral("corp")) << shortText(QStringLiteral("corp2"));
    return c;
}

} // namespace

void registerContractTables(SchemaCatalogue &catalogue)
{
    // Each call of contractColumns() returns a new list, so the Dtotal appended here does not
    // reach the ledger below.
    QList<ColumnDef> draft = contractColumns();
    draft << textCol(QStringLiteral("Dtotal"), 200);
    // The unique index allows a line number once per contract: CO_ number and mno 1 can be stored
    // together only once.
    catalogue.add({QStringLiteral("contract"),
                   draft,
                   {},
                   {{QStringLiteral("ux_contract_line"), {QStringLiteral("contractid"), QStringLiteral("mno")}, true}}});
    // The ledger's indexes are not declared unique. They cover the contract number with its line,
    // the contract date and the customer.
    catalogue.add({QStringLiteral("contract2"),
                   contractColumns(),
                   {},
                   {{QStringLiteral("ix_contract2_contractid"), {QStringLiteral("contractid"), QStringLiteral("mno")}},
                    {QStringLiteral("ix_contract2_ontime"), {QStringLiteral("ontime")}},
                    {QStringLiteral("ix_contract2_client"), {QStringLiteral("client")}}}});
    // Every contract number ever issued.
    catalogue.add({QStringLiteral("contractid"),
                   {docNo(QStringLiteral("contractid"))},
                   {},
                   {{QStringLiteral("ux_contractid_contractid"), {QStringLiteral("contractid")}, true}}});
    catalogue.add({QStringLiteral("contractmark"), {intCol(QStringLiteral("mark"))}, {}, {}});
}
