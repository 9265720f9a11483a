#pragma once

#include "report/ReportDocument.h"

#include <QDateTime>

#include <optional>

class Database;

// 生成催欠款单: the open receivable lines of one customer that are older than
// the customer's credit days, in Report/CuiReport.json. Every row carries all
// columns of sellfinance and owed (total − alreadytotal); the values hold
// client, days, owedTotal and the own company's name (company).
class DunningReport : public report::ReportDocument
{
public:
    static QString layoutPath() { return QStringLiteral("Report/CuiReport.json"); }
    static QString noCreditDaysText()
    {
        return QStringLiteral("该客户没有设置信用额和信用天数，不能生成催欠款单! ");
    }

    // The lines due at `now`; nothing when the customer has no credit limit
    // above zero or no credit days. Throws DbError.
    static std::optional<report::ReportData> read(Database &db, const QString &client, const QDateTime &now);

    // A line is due when its sale date lies more than `days` before now
    // (fractions of a day count): when it is before the day this returns.
    static QDate dueBefore(const QDateTime &now, double days);

    explicit DunningReport(const report::ReportData &data);
};
