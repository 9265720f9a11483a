#pragma once

#include "report/ReportDocument.h"

class Database;

// The printed inquiry: the saved draft of one number, never the grid. Every
// row carries the draft's line count as maxnum; the print's values hold the
// draft's header (its first row), the sum of the quantities (sumQuantity)
// and the own company's name (company), companyAddress, companyTelephone
// and companyFax.
class InquiryPrint : public report::ReportDocument
{
public:
    static QString layoutPath() { return QStringLiteral("Report/Inquire.json"); }

    // The draft's rows in line order, none when the draft is gone. Throws DbError.
    static report::ReportData read(Database &db, const QString &inquireid);

    explicit InquiryPrint(const report::ReportData &data);
};
