#pragma once

class SchemaCatalogue;

// The receipt and payment journals with their counters, and the print table
// of the receipts daily report.
void registerFinanceTables(SchemaCatalogue &catalogue);
