#pragma once

class SchemaCatalogue;

// Goods received, purchase documents and their journals.
void registerPurchasingTables(SchemaCatalogue &catalogue);
