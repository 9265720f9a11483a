/*
 * Ties the two printed forms to their layout files and captions; both take the same kind of data,
 * which read fetches by order number and the caller passes to the constructor.
 */
#include "PurchaseOrderPrint.h"

#include "Database.h"
#include "PurchaseDraftPrint.h"
#include "PurchaseOrderDraftRows.h"

QString PurchaseOrderPrint::layoutPath(Layout layout)
{
    return layout == Layout::Order ? QStringLiteral("Report/Order.json") : QStringLiteral("Report/OrderStock.json");
}

report::ReportData PurchaseOrderPrint::read(Database &db, const QString &orderid)
{
    return purchaseprint::readDraft(db, purchaseorderrows::draftTable(), orderid);
}

PurchaseOrderPrint::PurchaseOrderPrint(Layout layout, const report::ReportData &data)
    : report::ReportDocument(layoutPath(layout), data)
{
    setCaption(layout == Layout::Order ? QStringLiteral("订货单") : QStringLiteral("发货单"));
}
