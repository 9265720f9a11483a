#pragma once

#include "DraftStore.h"
#include "report/ReportData.h"

class Database;

namespace purchaseprint {

// The saved draft of one number for a print, in line order: each row with
// maxnum, the values with the first row's header, sumQuantity and sumTotal
// (where the draft has amounts) and the own company. None when the draft is
// gone. Throws DbError.
report::ReportData readDraft(Database &db, const DraftTable &draft, const QString &number);

} // namespace purchaseprint
