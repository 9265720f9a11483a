#pragma once

class SchemaCatalogue;

// The tables of the shell: users, login log.
void registerShellTables(SchemaCatalogue &catalogue);
