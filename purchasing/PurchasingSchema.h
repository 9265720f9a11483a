#pragma once

class SchemaCatalogue;

// Stock lots and totals, goods received, purchase documents and their journals.
void registerPurchasingTables(SchemaCatalogue &catalogue);
