#pragma once

class SchemaCatalogue;

// Customers and suppliers, their print tables and flag tables.
void registerPartyTables(SchemaCatalogue &catalogue);
