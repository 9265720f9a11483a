#pragma once

#include "SchemaTypes.h"

class SchemaCatalogue;

// The lots' models and brands, for a search inside the lots to find the few
// models it matches before it reads their lots.
KeyTableDef lotKeys();

// Stock totals (storage) and stock lots (storagedetail).
void registerStockTables(SchemaCatalogue &catalogue);
