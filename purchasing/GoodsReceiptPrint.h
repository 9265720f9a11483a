#pragma once

#include "report/ReportDocument.h"

class Database;

// The printed goods receipt: the saved draft of one number, never the grid.
// Every row carries the draft's line count as maxnum; the print's values
// hold the header of the draft (its first row), the sums of the lines
// (sumQuantity, sumInQuantity, sumTotal) and the own company's name
// (company), companyAddress, companyTelephone and companyFax.
class GoodsReceiptPrint : public report::ReportDocument
{
public:
    static QString layoutPath() { return QStringLiteral("Report/Stock.json"); }

    // The draft's rows in line order, none when the draft is gone. Throws DbError.
    static report::ReportData read(Database &db, const QString &stockno);

    explicit GoodsReceiptPrint(const report::ReportData &data);
};
