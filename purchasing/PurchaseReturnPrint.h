#pragma once

#include "report/ReportDocument.h"

class Database;

// The printed purchase return: the saved draft of one number, never the
// grid. Every row carries the draft's line count as maxnum; the print's
// values hold the header of the draft (its first row: returnid, returntime,
// stockno, supplier, squantity, stotal, remark) and the own company's name
// (company), companyAddress, companyTelephone and companyFax.
class PurchaseReturnPrint : public report::ReportDocument
{
public:
    static QString layoutPath() { return QStringLiteral("Report/Returnstock.json"); }

    // The draft's rows in line order, none when the draft is gone. Throws DbError.
    static report::ReportData read(Database &db, const QString &returnid);

    explicit PurchaseReturnPrint(const report::ReportData &data);
};
