#pragma once

class SchemaCatalogue;

// The tables of the master data: parties, lookup lists, bearing models.
void registerMasterdataTables(SchemaCatalogue &catalogue);
