#include "SalesSchema.h"

#include "SchemaCatalogue.h"

void registerSalesTables(SchemaCatalogue &)
{
}
