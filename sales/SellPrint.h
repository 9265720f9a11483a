#pragma once

#include "report/ReportDocument.h"

class Database;

// The printed sales bill: the saved draft of one number, never the grid, in
// one of three layouts. Every row carries the draft's line count as maxnum;
// the print's values hold the header of the draft (its first row: sellid,
// selltime, client, address, telephone, noth, banknumber, bankname, qrate,
// remark1, remark2, dtotal, stotal, squantity) and the own company's name
// (company), companyTelephone and companyAddress, blank without an
// own-company record.
class SellPrint : public report::ReportDocument
{
public:
    enum class Layout { TaxInvoice, PlainInvoice, Quantities }; // 税票格式, 普票格式, 数量格式

    static QString layoutPath(Layout layout);

    // The draft's rows in line order, none when the draft is gone. Throws DbError.
    static report::ReportData read(Database &db, const QString &sellid);

    SellPrint(Layout layout, const report::ReportData &data);
};
