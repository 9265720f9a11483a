#pragma once

class SchemaCatalogue;

// Stock totals (storage) and stock lots (storagedetail).
void registerStockTables(SchemaCatalogue &catalogue);
