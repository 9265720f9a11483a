/*
 * Prepares the data of the daily receipts report and ties it to its layout. The listed lines go
 * through the print table, the sums are taken from what comes back, and the resulting ReportData
 * is then given to the constructor.
 */
#include "ReceiptsDailyPrint.h"

#include "CompanyRecord.h"
#include "Database.h"
#include "GridCells.h"
#include "NumberFormat.h"
#include "Sql.h"
#include "report/PrintTable.h"

report::ReportData ReceiptsDailyPrint::read(Database &db, const QList<QStringList> &lines, const QString &from,
                                            const QString &to)
{
    QList<QVariantList> rows;
    for (const QStringList &l : lines) {
        // The values must stand in the order of the column names passed below. A missing cell
        // reads as empty, and an amount that is no number counts as 0.
        rows << QVariantList{l.value(0).trimmed(), l.value(1).trimmed(),
                             sql::dateText(gridcells::parseDate(l.value(2))), l.value(3).trimmed(),
                             l.value(4).trimmed().toDouble(), l.value(5).trimmed().toDouble()};
    }
    report::ReportData data;
    data.rows = printtable::fillReadAndEmpty(
        db, QStringLiteral("sellpayprint"),
        {QStringLiteral("mno"), QStringLiteral("sellpay"), QStringLiteral("sellpaytime"), QStringLiteral("client"),
         QStringLiteral("ontotal"), QStringLiteral("balance")},
        rows);
    // Summed over the rows read back, so the totals agree with the printed detail rows.
    double ontotal = 0;
    double balance = 0;
    for (const QVariantMap &row : data.rows) {
        ontotal += row.value(QStringLiteral("ontotal")).toDouble();
        balance += row.value(QStringLiteral("balance")).toDouble();
    }
    data.values.insert(QStringLiteral("from"), from);
    data.values.insert(QStringLiteral("to"), to);
    data.values.insert(QStringLiteral("sumOntotal"), numfmt::formatFixed(ontotal, 2));
    data.values.insert(QStringLiteral("sumBalance"), numfmt::formatFixed(balance, 2));
    // Without a company record the key is left out altogether.
    if (const std::optional<CompanyRow> company = CompanyRecord(db).read())
        data.values.insert(QStringLiteral("company"), company->name);
    return data;
}

ReceiptsDailyPrint::ReceiptsDailyPrint(const report::ReportData &data)
    : report::ReportDocument(layoutPath(), data)
{
    setCaption(QStringLiteral("销售收款日报表"));
}
