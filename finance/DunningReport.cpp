/*
 * Collects what a reminder to one customer needs and hands it to the report layout. read() first
 * looks up the customer's credit days, turns them into a cutoff date with dueBefore(), then
 * fetches the open lines sold before it and adds up what is owed. An empty optional means that no
 * reminder can be made, while a report without rows means that nothing is due.
 */
#include "DunningReport.h"

#include "CompanyRecord.h"
#include "Database.h"
#include "NumberFormat.h"
#include "Sql.h"

#include <cmath>

QDate DunningReport::dueBefore(const QDateTime &now, double days)
{
    // With 30 days and now the 31st at 15:00, the limit is the 1st at 15:00 and the 2nd is
    // returned, so a sale on the 1st is due. At exactly midnight the 1st itself is returned and
    // that sale is not due yet.
    const QDateTime limit = now.addMSecs(-qint64(std::llround(days * 86400000.0)));
    // A sale date counts from its midnight: it lies before the limit when it
    // is before the limit's day, or on it when the limit is past midnight.
    return limit.time() == QTime(0, 0) ? limit.date() : limit.date().addDays(1);
}

std::optional<report::ReportData> DunningReport::read(Database &db, const QString &client, const QDateTime &now)
{
    const QString name = client.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT cash FROM clienttable2 WHERE honortotal > 0 AND name = ?"), {name});
    if (!q.next())
        return std::nullopt;
    bool ok = false;
    const double days = q.value(QStringLiteral("cash")).toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(days) || days < 0)
        return std::nullopt;

    // The open lines through their partial index, the age as a cutoff date.
    QSqlQuery lines = sql::exec(db,
                                QStringLiteral("SELECT * FROM sellfinance WHERE client = ? AND alreadytotal <> total "
                                               "AND total > alreadytotal AND selltime < ? ORDER BY selltime, sellno, seid"),
                                {name, sql::dateText(dueBefore(now, days))});
    report::ReportData data;
    data.rows = report::rowsFromQuery(lines);
    double owedTotal = 0;
    for (QVariantMap &row : data.rows) {
        // Rounded per line, so that the sum is built from the amounts as printed; the sum is
        // rounded again because adding doubles can leave a tiny remainder.
        const double owed = numfmt::roundTo(report::lookup(row, QStringLiteral("total")).toDouble()
                                                - report::lookup(row, QStringLiteral("alreadytotal")).toDouble(),
                                            2);
        row.insert(QStringLiteral("owed"), owed);
        owedTotal += owed;
    }
    data.values.insert(QStringLiteral("client"), name);
    data.values.insert(QStringLiteral("days"), numfmt::formatGeneral(days));
    data.values.insert(QStringLiteral("owedTotal"), numfmt::roundTo(owedTotal, 2));
    if (const std::optional<CompanyRow> company = CompanyRecord(db).read())
        data.values.insert(QStringLiteral("company"), company->name);
    return data;
}

DunningReport::DunningReport(const report::ReportData &data)
    : report::ReportDocument(layoutPath(), data)
{
    setCaption(QStringLiteral("催欠款单"));
}
