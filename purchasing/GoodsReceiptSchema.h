#pragma once

class SchemaCatalogue;

// The goods-received draft, counter and flag tables.
void registerGoodsReceiptTables(SchemaCatalogue &catalogue);
