#pragma once

#include "report/ReportDocument.h"

class Database;

// The printed sales return: the saved draft of one number, never the grid.
// Every row carries the draft's line count as maxnum; the print's values
// hold the header of the draft (its first row: returnsellid, sellid,
// returnselltime, client, taskman, address, telephone, noth, banknumber,
// bankname, qrate, remark1, remark2 in words, remark3, stotal, squantity) and
// the own company's name (company), companyTelephone and companyAddress.
class ReturnSellPrint : public report::ReportDocument
{
public:
    static QString layoutPath() { return QStringLiteral("Report/Returesell.json"); }

    // The draft's rows in line order, none when the draft is gone. Throws DbError.
    static report::ReportData read(Database &db, const QString &returnsellid);

    explicit ReturnSellPrint(const report::ReportData &data);
};
