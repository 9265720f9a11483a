#include "PurchasingSchema.h"

#include "SchemaCatalogue.h"

void registerPurchasingTables(SchemaCatalogue &)
{
}
