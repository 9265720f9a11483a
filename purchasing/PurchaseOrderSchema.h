#pragma once

class SchemaCatalogue;

// The purchase order's draft, ledger, counter and flag tables.
void registerPurchaseOrderTables(SchemaCatalogue &catalogue);
