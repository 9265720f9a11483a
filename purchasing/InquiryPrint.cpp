/*
 * Reads a saved inquiry through the shared purchase draft reader and binds the data to the inquiry
 * layout and caption.
 */
#include "InquiryPrint.h"

#include "Database.h"
#include "InquiryDraftRows.h"
#include "PurchaseDraftPrint.h"

report::ReportData InquiryPrint::read(Database &db, const QString &inquireid)
{
    return purchaseprint::readDraft(db, inquiryrows::draftTable(), inquireid);
}

InquiryPrint::InquiryPrint(const report::ReportData &data)
    : report::ReportDocument(layoutPath(), data)
{
    setCaption(QStringLiteral("询价单"));
}
