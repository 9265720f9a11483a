#include "PelodrinSchema.h"

#include "SchemaCatalogue.h"
#include "ShellSchema.h"

const SchemaCatalogue &pelodrinSchema()
{
    static const SchemaCatalogue catalogue = [] {
        SchemaCatalogue c;
        registerShellTables(c);
        return c;
    }();
    return catalogue;
}
