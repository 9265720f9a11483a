/*
 * Fills one SchemaCatalogue from the subsystems on the first call and hands out that same constant
 * object on later calls.
 */
#include "PelodrinSchema.h"

#include "FinanceSchema.h"
#include "HistoryQuery.h"
#include "MasterdataSchema.h"
#include "PurchasingSchema.h"
#include "SalesSchema.h"
#include "SchemaCatalogue.h"
#include "ShellSchema.h"
#include "StockMovesSchema.h"
#include "StockSchema.h"

const SchemaCatalogue &pelodrinSchema()
{
    static const SchemaCatalogue catalogue = [] {
        SchemaCatalogue c;
        registerShellTables(c);
        registerMasterdataTables(c);
        registerStockTables(c);
        registerPurchasingTables(c);
        registerSalesTables(c);
        registerStockMoveTables(c);
        registerFinanceTables(c);
        // The history indexes go in after the subsystems have registered their tables.
        historymembers::registerIndexes(c);
        return c;
    }();
    return catalogue;
}
