/*
 * Builds the program's table catalogue on the first call and hands out that same object
 * afterwards.
 */
#include "PelodrinSchema.h"

#include "MasterdataSchema.h"
#include "PurchasingSchema.h"
#include "SalesSchema.h"
#include "MyCompany.h"
#include "SchemaCatalogue.h"
#include "ShellSchema.h"

const SchemaCatalogue &pelodrinSchema()
{
    // Static, so that a Tdm, which stores only a reference, can be given it.
    static const SchemaCatalogue catalogue = [] {
        SchemaCatalogue c;
        registerShellTables(c);
        registerCompanyTables(c);
        registerMasterdataTables(c);
        registerPurchasingTables(c);
        registerSalesTables(c);
        return c;
    }();
    return catalogue;
}
