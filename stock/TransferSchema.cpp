/*
 * Defines the tables for stock transfers and adds them to the schema catalogue: for each direction
 * a draft table, a ledger table ending in 2 and a counter table. registerTransferTables() is the
 * entry point; the helpers above it build the definitions from pairs of column name and type
 * function. A posted transfer moves from draft to ledger, so the two layouts overlap but differ in
 * their line keys and in the document totals kept on drafts.
 */
#include "StockMovesSchema.h"

#include "SchemaCatalogue.h"

namespace {

// A pair in columnsOf() has no place for a length, so each width in use has a function of its own:
// 30 for numbers, 100 for party and bank names, 50 for short texts and 200 for long ones.
ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef partyName(const QString &name) { return textCol(name, 100); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }

// The type functions are plain function pointers taking the name, so a new column is one more
// pair. Names pass through QLatin1String and have to stay Latin-1, and the order of the pairs is
// the order of the columns.
QList<ColumnDef> columnsOf(const QList<std::pair<const char *, ColumnDef (*)(const QString &)>> &columns)
{
    QList<ColumnDef> defs;
    for (const auto &[name, make] : columns)
        defs << make(QLatin1String(name));
    return defs;
}

ColumnDef textColumn(const QString &name) { return shortText(name); }
ColumnDef longText(const QString &name) { return textCol(name, 200); }

// Transfer-out drafts. The draft picker reads them by position, so the order
// is fixed.
TableDef moveselltable()
{
    // The unique index keeps a line number from occurring twice in one draft. dtotal, stotal and
    // squantity belong to the document and repeat on its rows. The column units is called unit in
    // the ledger, so rows cannot be copied across by column name alone.
    return {QStringLiteral("moveselltable"),
            columnsOf({{"sellid", docNo},          {"selltime", dateCol},     {"client", partyName},
                       {"address", longText},      {"telephone", textColumn}, {"noth", textColumn},
                       {"banknumber", textColumn}, {"bankname", partyName},   {"model", textColumn},
                       {"units", textColumn},      {"company", textColumn},   {"depot", textColumn},
                       {"quantity", intCol},       {"mno", intCol},           {"inprice", moneyCol},
                       {"noprice", moneyCol},      {"total", moneyCol},       {"sumtotal", moneyCol},
                       {"selltotal", moneyCol},    {"taskman", textColumn},   {"class", textColumn},
                       {"addressing", textColumn}, {"calling", textColumn},   {"yesprice", moneyCol},
                       {"taxtotal", moneyCol},     {"stockid", docNo},        {"remark2", textColumn},
                       {"remark1", longText},      {"dtotal", longText},      {"stotal", moneyCol},
                       {"squantity", intCol},      {"remark3", textColumn},   {"remark4", textColumn},
                       {"types", textColumn},      {"qrate", textColumn}}),
            {},
            {{QStringLiteral("ux_moveselltable_line"), {QStringLiteral("sellid"), QStringLiteral("mno")}, true}}};
}

TableDef moveselltable2()
{
    // The ledger has no mno and no unique index, so two lines of one transfer are not told apart
    // by a key. alquantity is found here and not on the draft, while the document totals, types,
    // remark3 and remark4 stay behind.
    return {QStringLiteral("moveselltable2"),
            columnsOf({{"sellid", docNo},         {"selltime", dateCol},      {"client", partyName},
                       {"taskman", textColumn},   {"address", longText},      {"telephone", textColumn},
                       {"noth", textColumn},      {"banknumber", textColumn}, {"bankname", partyName},
                       {"addressing", textColumn}, {"calling", textColumn},   {"model", textColumn},
                       {"unit", textColumn},      {"company", textColumn},    {"class", textColumn},
                       {"depot", textColumn},     {"quantity", intCol},       {"inprice", moneyCol},
                       {"noprice", moneyCol},     {"yesprice", moneyCol},     {"total", moneyCol},
                       {"sumtotal", moneyCol},    {"selltotal", moneyCol},    {"taxtotal", moneyCol},
                       {"stockid", docNo},        {"alquantity", intCol},     {"remark1", longText},
                       {"remark2", textColumn},   {"qrate", textColumn}}),
            {},
            // The history looks transfers up by number and by date.
            {{QStringLiteral("ix_moveselltable2_sellid"), {QStringLiteral("sellid")}},
             {QStringLiteral("ix_moveselltable2_selltime"), {QStringLiteral("selltime")}}}};
}

// Transfer-in drafts. The draft picker reads them by position, so the order
// is fixed.
TableDef movestocktable()
{
    // A draft line is known by stockno and mno, which the unique index keeps from repeating; the
    // ledger uses stid for that. stotal and squantity are not carried into the ledger.
    return {QStringLiteral("movestocktable"),
            columnsOf({{"mno", intCol},           {"stockno", docNo},       {"supplier", partyName},
                       {"type", textColumn},      {"model", textColumn},    {"company", textColumn},
                       {"quantity", intCol},      {"depot", textColumn},    {"unit", textColumn},
                       {"pack", textColumn},      {"class", textColumn},    {"coin", textColumn},
                       {"price", moneyCol},       {"rate", moneyCol},       {"inprice", moneyCol},
                       {"pricecost", moneyCol},   {"retail", moneyCol},     {"job", moneyCol},
                       {"minprice", moneyCol},    {"total", moneyCol},      {"taskman", textColumn},
                       {"costtotal", moneyCol},   {"cost", moneyCol},       {"telephone", textColumn},
                       {"address", longText},     {"stocktime", dateCol},   {"inquantity", intCol},
                       {"fax", textColumn},       {"stotal", moneyCol},     {"squantity", intCol}}),
            {},
            {{QStringLiteral("ux_movestocktable_line"), {QStringLiteral("stockno"), QStringLiteral("mno")}, true}}};
}

TableDef movestocktable2()
{
    // Unlike the ledger of transfers out, this one has a unique key, stockno with stid, so
    // inserting the same line twice fails in the database.
    return {QStringLiteral("movestocktable2"),
            columnsOf({{"stockno", docNo},        {"supplier", partyName},  {"type", textColumn},
                       {"coin", textColumn},      {"cost", moneyCol},       {"telephone", textColumn},
                       {"address", longText},     {"fax", textColumn},      {"model", textColumn},
                       {"company", textColumn},   {"quantity", intCol},     {"depot", textColumn},
                       {"unit", textColumn},      {"pack", textColumn},     {"class", textColumn},
                       {"inquantity", intCol},    {"price", moneyCol},      {"rate", moneyCol},
                       {"inprice", moneyCol},     {"pricecost", moneyCol},  {"retail", moneyCol},
                       {"job", moneyCol},         {"minprice", moneyCol},   {"taskman", textColumn},
                       {"total", moneyCol},       {"costtotal", moneyCol},  {"stocktime", dateCol},
                       {"alquantity", intCol},    {"stid", intCol}}),
            {},
            {{QStringLiteral("ux_movestocktable2_line"), {QStringLiteral("stockno"), QStringLiteral("stid")}, true},
             {QStringLiteral("ix_movestocktable2_stocktime"), {QStringLiteral("stocktime")}}}};
}

// The table and its one column share a name: movesellid gives table movesellid with column
// movesellid and the unique index ux_movesellid_movesellid, so the same number cannot be entered
// twice.
TableDef counter(const QString &name)
{
    return {name, {docNo(name)}, {}, {{QStringLiteral("ux_") + name + QLatin1Char('_') + name, {name}, true}}};
}

} // namespace

void registerTransferTables(SchemaCatalogue &catalogue)
{
    catalogue.add(moveselltable());
    catalogue.add(moveselltable2());
    catalogue.add(counter(QStringLiteral("movesellid")));
    catalogue.add(movestocktable());
    catalogue.add(movestocktable2());
    catalogue.add(counter(QStringLiteral("movestockid")));
}
