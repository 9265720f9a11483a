#pragma once

#include "DraftFiling.h"

class Database;

// 归档 of the purchase inquiry and order: the saved draft of the number goes
// into inquiretable2 or ordertable2 through the one filing of the documents
// that move neither stock nor money.
DraftFiling inquiryFiling(Database &db);
DraftFiling purchaseOrderFiling(Database &db);
