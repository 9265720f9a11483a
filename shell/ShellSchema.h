#pragma once

class SchemaCatalogue;

// The tables of the shell: users, login log, the own company.
void registerShellTables(SchemaCatalogue &catalogue);
