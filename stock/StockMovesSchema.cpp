#include "StockMovesSchema.h"

void registerStockMoveTables(SchemaCatalogue &catalogue)
{
    registerLoanTables(catalogue);
    registerReturnLoanTables(catalogue);
    registerTransferTables(catalogue);
    registerInventoryTables(catalogue);
}
