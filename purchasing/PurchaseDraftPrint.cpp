/*
 * Reads a saved purchase draft and adds the sums its printout shows.
 */
#include "PurchaseDraftPrint.h"

#include "DraftPrint.h"

namespace purchaseprint {

report::ReportData readDraft(Database &db, const DraftTable &draft, const QString &number)
{
    report::ReportData data = draftprint::read(db, draft, number);
    // Without rows there is nothing to sum, so the data goes back without sums.
    if (data.rows.isEmpty())
        return data;
    draftprint::addSum(data, QStringLiteral("quantity"), QStringLiteral("sumQuantity"));
    if (draft.columns.contains(QStringLiteral("total")))
        draftprint::addSum(data, QStringLiteral("total"), QStringLiteral("sumTotal"));
    return data;
}

} // namespace purchaseprint
