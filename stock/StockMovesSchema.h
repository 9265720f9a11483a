#pragma once

class SchemaCatalogue;

// The stock documents: loans and loan returns with their drafts, ledgers,
// counters and flag tables.
void registerStockMoveTables(SchemaCatalogue &catalogue);

void registerLoanTables(SchemaCatalogue &catalogue);
void registerReturnLoanTables(SchemaCatalogue &catalogue);
void registerTransferTables(SchemaCatalogue &catalogue);
void registerInventoryTables(SchemaCatalogue &catalogue);
