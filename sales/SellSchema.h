#pragma once

class SchemaCatalogue;

// The sales bill's draft, counter and flag tables.
void registerSellTables(SchemaCatalogue &catalogue);
