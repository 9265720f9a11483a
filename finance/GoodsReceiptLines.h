#pragma once

#include "report/ReportDocument.h"

class Database;

// 进货明细: every payable line of one goods receipt, settled or not, for the
// list "查询结果" and its print "入库单打印" (Report/StockFinance.json). The
// values hold the header of the first line (stockno, stocktime, taskman,
// supplier, address, telephone, fax), the sums sumQuantity and sumTotal and
// the own company's name (company).
class GoodsReceiptLines : public report::ReportDocument
{
public:
    static QString layoutPath() { return QStringLiteral("Report/StockFinance.json"); }

    // Nothing when the number is empty or has no lines. Throws DbError.
    static report::ReportData read(Database &db, const QString &stockno);

    explicit GoodsReceiptLines(const report::ReportData &data);
};
