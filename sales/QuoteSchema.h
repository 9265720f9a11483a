#pragma once

class SchemaCatalogue;

// The quotation's tables: drafts (quotetable), ledger (quotetable2), the
// counter of issued numbers (quoteid) and the flag table (quote_mark).
void registerQuoteTables(SchemaCatalogue &catalogue);
