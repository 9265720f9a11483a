#pragma once

#include "report/ReportDocument.h"

#include <QList>
#include <QStringList>

class Database;

// 销售收款日报表: the listed receipts through the print table sellpayprint,
// filled, read back and emptied in one transaction, in
// Report/Sellpaydate.json. The values hold from, to, sumOntotal,
// sumBalance and the own company's name (company).
class ReceiptsDailyPrint : public report::ReportDocument
{
public:
    static QString layoutPath() { return QStringLiteral("Report/Sellpaydate.json"); }

    // lines: the list's rows, 序号 first, then 收款单号, 收款日期, 购货单位,
    // 收款金额 and 用户欠款. Throws DbError; the print table is then as before.
    static report::ReportData read(Database &db, const QList<QStringList> &lines, const QString &from,
                                   const QString &to);

    explicit ReceiptsDailyPrint(const report::ReportData &data);
};
