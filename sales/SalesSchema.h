#pragma once

class SchemaCatalogue;

// Sales documents, their ledgers, lot draws and journals.
void registerSalesTables(SchemaCatalogue &catalogue);
