/*
 * Declares the tables behind stocktaking and adds them to the schema catalogue: the drafts, the
 * ledger of posted lines and the counter for document numbers. Both line tables build their
 * columns from the same three text helpers, so a value that fits a draft column also fits its
 * ledger column. A change to the width of a column therefore belongs in both tables.
 */
#include "StockMovesSchema.h"

#include "SchemaCatalogue.h"

namespace {

// Document numbers get width 30 here, in the drafts, the ledger and the counter alike, so an
// issued number fits wherever it is stored.
ColumnDef docNo(const QString &name) { return textCol(name, 30); }
ColumnDef shortText(const QString &name) { return textCol(name, 50); }
ColumnDef longText(const QString &name) { return textCol(name, 200); }

// Stocktaking drafts. The draft picker reads them by position, so the order
// is fixed: number first, line number last.
TableDef inventorytable()
{
    const QString t = QStringLiteral("Inventorytable");
    return {t,
            {docNo(QStringLiteral("Inventoryid")), shortText(QStringLiteral("model")),
             shortText(QStringLiteral("company")), intCol(QStringLiteral("quantity")),
             shortText(QStringLiteral("depot")), shortText(QStringLiteral("class")),
             shortText(QStringLiteral("pack")), shortText(QStringLiteral("unit")),
             longText(QStringLiteral("remark1")), longText(QStringLiteral("remark2")),
             longText(QStringLiteral("remark3")), dateCol(QStringLiteral("Inventime")),
             intCol(QStringLiteral("mno"))},
            {},
            {{QStringLiteral("ux_Inventorytable_line"), {QStringLiteral("Inventoryid"), QStringLiteral("mno")}, true}}};
}

// No line number is kept here, and neither index is unique, because a stocktaking with three lines
// puts three rows with the same number and date into this table.
TableDef inventorytable2()
{
    return {QStringLiteral("Inventorytable2"),
            {docNo(QStringLiteral("Inventoryid")), dateCol(QStringLiteral("Inventime")),
             shortText(QStringLiteral("model")), shortText(QStringLiteral("company")),
             intCol(QStringLiteral("quantity")), shortText(QStringLiteral("depot")),
             shortText(QStringLiteral("class")), shortText(QStringLiteral("pack")),
             shortText(QStringLiteral("unit")), longText(QStringLiteral("remark1")),
             longText(QStringLiteral("remark2")), longText(QStringLiteral("remark3"))},
            {},
            // The history looks stocktakings up by number and by date.
            {{QStringLiteral("ix_Inventorytable2_Inventoryid"), {QStringLiteral("Inventoryid")}},
             {QStringLiteral("ix_Inventorytable2_Inventime"), {QStringLiteral("Inventime")}}}};
}

// The single column bears the table's own name, so "Inventoryid" gives table Inventoryid, column
// Inventoryid and index ux_Inventoryid_Inventoryid. The unique index keeps a number from being
// stored twice.
TableDef counter(const QString &name)
{
    return {name, {docNo(name)}, {}, {{QStringLiteral("ux_") + name + QLatin1Char('_') + name, {name}, true}}};
}

} // namespace

void registerInventoryTables(SchemaCatalogue &catalogue)
{
    catalogue.add(inventorytable());
    catalogue.add(inventorytable2());
    catalogue.add(counter(QStringLiteral("Inventoryid")));
}
