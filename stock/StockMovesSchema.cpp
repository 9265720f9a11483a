/*
 * Registers the stock tables group by group, then adds the list indexes of the history tables,
 * which relies on the tables being in the catalogue first.
 */
#include "StockMovesSchema.h"

#include "StockHistoryMembers.h"

void registerStockMoveTables(SchemaCatalogue &catalogue)
{
    registerLoanTables(catalogue);
    registerReturnLoanTables(catalogue);
    registerTransferTables(catalogue);
    registerInventoryTables(catalogue);
    historymembers::addListIndexes(catalogue, stockHistoryMembers());
}
