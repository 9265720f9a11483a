#pragma once

#include "report/ReportDocument.h"

class Database;

// The printed quotation (Report/Quote.json): the saved draft of one number,
// its lines in line order with every column of quotetable, the header and
// the own company as the print's values, and the sums squantity and stotal.
class QuotePrint : public report::ReportDocument
{
public:
    static QString layoutPath() { return QStringLiteral("Report/Quote.json"); }

    // No rows when the draft is gone. Throws DbError.
    static report::ReportData read(Database &db, const QString &quoteid);

    explicit QuotePrint(const report::ReportData &data);
};
