#pragma once

#include "report/ReportDocument.h"

class Database;

// The printed contract (Report/Contract.json): the saved draft of one
// number, its lines in line order with every column of contract, the header,
// terms and total in words (Dtotal) of the first line and the own company as
// the print's values, and the sums squantity and stotal.
class ContractPrint : public report::ReportDocument
{
public:
    static QString layoutPath() { return QStringLiteral("Report/Contract.json"); }

    // No rows when the draft is gone. Throws DbError.
    static report::ReportData read(Database &db, const QString &contractid);

    explicit ContractPrint(const report::ReportData &data);
};
