#include "MasterdataSchema.h"

#include "SchemaCatalogue.h"

void registerMasterdataTables(SchemaCatalogue &)
{
}
