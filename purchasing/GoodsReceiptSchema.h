#pragma once

class SchemaCatalogue;

// Stock totals and the goods-received draft, counter and flag tables.
void registerGoodsReceiptTables(SchemaCatalogue &catalogue);
