/*
 * Describes the finance tables to the schema catalogue. Small helpers fix one text width per kind
 * of column, and the builders put whole tables together from them. The ranking print tables are
 * derived from the ranking setups, so a change to a setup's print columns changes its table too.
 */
#include "FinanceSchema.h"

#include "DailyReport.h"
#include "RankingSetup.h"
#include "SchemaCatalogue.h"

namespace {

// Shared widths keep a document number or a party name equally long in both journals and in the
// print tables. A change here reaches each column built with the helper.
ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// One row per receivable line settled by a receipt; seid names the line of
// the sales bill it settled.
TableDef sellpayment()
{
    // A receipt that settles three lines leaves three rows with the same sellpay, so the index on
    // that number must not be unique; the counter table guards uniqueness instead. The index on
    // sellno and seid together finds the receipts of one bill line, and by its first column those
    // of a whole bill.
    return {QStringLiteral("sellpayment"),
            {docNo(QStringLiteral("sellpay")), partyName(QStringLiteral("client")), shortText(QStringLiteral("gettype")),
             docNo(QStringLiteral("sellno")), dateCol(QStringLiteral("selltime")), moneyCol(QStringLiteral("total")),
             moneyCol(QStringLiteral("ontotal")), moneyCol(QStringLiteral("alreadytotal")),
             textCol(QStringLiteral("yesno"), 10), intCol(QStringLiteral("quantity")), shortText(QStringLiteral("taskman")),
             dateCol(QStringLiteral("sellpaytime")), moneyCol(QStringLiteral("selltotal")), intCol(QStringLiteral("seid"))},
            {},
            {{QStringLiteral("ix_sellpayment_sellpaytime"), {QStringLiteral("sellpaytime")}},
             {QStringLiteral("ix_sellpayment_sellpay"), {QStringLiteral("sellpay")}},
             {QStringLiteral("ix_sellpayment_client"), {QStringLiteral("client")}},
             {QStringLiteral("ix_sellpayment_sellno"), {QStringLiteral("sellno"), QStringLiteral("seid")}}}};
}

// One row per payable line settled by a payment; stid names the line of the
// goods receipt it settled.
TableDef stockpayment()
{
    // Built like the receipt journal, with payno in the place of sellpay and stid in the place of
    // seid, but without a counterpart to selltotal. Here too a payment number may repeat, once per
    // settled line.
    return {QStringLiteral("stockpayment"),
            {docNo(QStringLiteral("payno")), partyName(QStringLiteral("supplier")), shortText(QStringLiteral("paytype")),
             docNo(QStringLiteral("stockno")), dateCol(QStringLiteral("stocktime")), moneyCol(QStringLiteral("total")),
             moneyCol(QStringLiteral("ontotal")), moneyCol(QStringLiteral("alreadytotal")),
             textCol(QStringLiteral("yesno"), 10), intCol(QStringLiteral("quantity")), shortText(QStringLiteral("taskman")),
             dateCol(QStringLiteral("paytime")), intCol(QStringLiteral("stid"))},
            {},
            {{QStringLiteral("ix_stockpayment_paytime"), {QStringLiteral("paytime")}},
             {QStringLiteral("ix_stockpayment_payno"), {QStringLiteral("payno")}},
             {QStringLiteral("ix_stockpayment_supplier"), {QStringLiteral("supplier")}},
             {QStringLiteral("ix_stockpayment_stockno"), {QStringLiteral("stockno"), QStringLiteral("stid")}}}};
}

// A counter of issued numbers: one text column with a unique key.
TableDef counter(const QString &table)
{
    // The table name serves as column name as well, and arg() replaces both markers: "payno" gives
    // the index ux_payno_payno. The final true makes the key unique, so the database refuses to
    // store the same number twice.
    return {table, {docNo(table)}, {}, {{QStringLiteral("ux_%1_%1").arg(table), {table}, true}}};
}

// A ranking's print table, its columns as the ranking binds them.
TableDef rankingPrintTable(const RankingSetup &setup)
{
    TableDef table{setup.printTable, {}, {}, {}};
    for (const RankingPrintColumn &c : setup.printColumns) {
        // The switch has no default, so a new column type needs its own case here; without one the
        // column would be left out of the table.
        switch (c.type) {
        case RankingPrintColumn::Type::Number:
            table.columns << moneyCol(c.column);
            break;
        case RankingPrintColumn::Type::Whole:
            table.columns << intCol(c.column);
            break;
        case RankingPrintColumn::Type::Text:
            // The column mno is kept to 10 characters; other text columns get the width of a party
            // name.
            table.columns << (c.column == QLatin1String("mno") ? textCol(c.column, 10) : partyName(c.column));
            break;
        }
    }
    return table;
}

} // namespace

void registerFinanceTables(SchemaCatalogue &catalogue)
{
    catalogue.add(sellpayment());
    catalogue.add(counter(QStringLiteral("sellpay")));
    catalogue.add(stockpayment());
    catalogue.add(counter(QStringLiteral("payno")));
    // Empty between prints: filled, read and emptied in one transaction.
    catalogue.add({QStringLiteral("sellpayprint"),
                   {textCol(QStringLiteral("mno"), 10), docNo(QStringLiteral("sellpay")),
                    dateCol(QStringLiteral("sellpaytime")), partyName(QStringLiteral("client")),
                    moneyCol(QStringLiteral("ontotal")), moneyCol(QStringLiteral("balance"))},
                   {},
                   {}});
    // One print table per ranking, so a ranking added to RankingSetup::all() gets its table
    // without a change here.
    for (const RankingSetup &setup : RankingSetup::all())
        catalogue.add(rankingPrintTable(setup));
    addDailyReportIndexes(catalogue);
}
