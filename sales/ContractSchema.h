#pragma once

class SchemaCatalogue;

// The sales contract's tables: drafts (contract), ledger (contract2), the
// counter of issued numbers (contractid) and the flag table (contractmark).
void registerContractTables(SchemaCatalogue &catalogue);
