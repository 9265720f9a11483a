#pragma once

class SchemaCatalogue;

// The sales return's draft, ledger, counter and flag tables.
void registerReturnSellTables(SchemaCatalogue &catalogue);
