#include "PelodrinSchema.h"

#include "MasterdataSchema.h"
#include "SchemaCatalogue.h"
#include "ShellSchema.h"

const SchemaCatalogue &pelodrinSchema()
{
    static const SchemaCatalogue catalogue = [] {
        SchemaCatalogue c;
        registerShellTables(c);
        registerMasterdataTables(c);
        return c;
    }();
    return catalogue;
}
