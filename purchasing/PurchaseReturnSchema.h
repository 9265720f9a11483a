#pragma once

class SchemaCatalogue;

// The purchase-return draft, ledger, counter and flag tables.
void registerPurchaseReturnTables(SchemaCatalogue &catalogue);
