/*
 * Declares the master data tables to the schema catalogue. Lookup tables are derived from
 * lookupDefs, the same definitions LookupTable builds its statements from, so a column added there
 * reaches both; the model tables are spelled out by hand.
 */
#include "MasterdataSchema.h"

#include "LookupTable.h"
#include "PartySchema.h"
#include "SchemaCatalogue.h"

namespace {

// The lookup lists: an id issued by the list window and one to three
// columns; numbers are floating point.
void registerLookupTables(SchemaCatalogue &catalogue)
{
    for (const LookupDef &def : lookupDefs()) {
        // Starts with the id column alone and adds one column per definition entry: the currency
        // table becomes coinid as text of 20, coin as text of 100 and rate as a number.
        TableDef table{def.table, {textCol(def.idColumn, 20)}, {}, {}};
        for (const LookupColumn &c : def.columns)
            table.columns << (c.numeric ? moneyCol(c.name) : textCol(c.name, 100));
        catalogue.add(table);
    }
}

// The model catalogue: the search window reads BearingChinaType in this
// column order.
void registerModelTables(SchemaCatalogue &catalogue)
{
    // Names and order match modelColumnNames, and a change has to be made in both. The first index
    // follows the catalogue's sort by XH and PP, the second serves reading a group by ID.
    catalogue.add({QStringLiteral("BearingChinaType"),
                   {textCol(QStringLiteral("XH"), 50), textCol(QStringLiteral("PP"), 50), moneyCol(QStringLiteral("NJ")),
                    moneyCol(QStringLiteral("WJ")), moneyCol(QStringLiteral("K")), textCol(QStringLiteral("QT"), 100),
                    moneyCol(QStringLiteral("ZL")), moneyCol(QStringLiteral("JG")), moneyCol(QStringLiteral("BHSJG")),
                    textCol(QStringLiteral("ZLBH"), 50), textCol(QStringLiteral("BZ"), 255), intCol(QStringLiteral("ID")),
                    textCol(QStringLiteral("WB"), 50)},
                   {},
                   {{QStringLiteral("ix_bearingchinatype_xh"), {QStringLiteral("XH"), QStringLiteral("PP")}},
                    {QStringLiteral("ix_bearingchinatype_id"), {QStringLiteral("ID")}}}});
    catalogue.add({QStringLiteral("BearingModlelTable"),
                   {textCol(QStringLiteral("BearingName"), 100), textCol(QStringLiteral("BearingNO"), 50)},
                   {},
                   {}});
}

} // namespace

void registerMasterdataTables(SchemaCatalogue &catalogue)
{
    registerPartyTables(catalogue);
    registerLookupTables(catalogue);
    registerModelTables(catalogue);
}
