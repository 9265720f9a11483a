#pragma once

class SchemaCatalogue;

// The purchase inquiry's draft, ledger, counter and flag tables.
void registerInquiryTables(SchemaCatalogue &catalogue);
