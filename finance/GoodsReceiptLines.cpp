/*
 * Gathers the payable lines of one goods receipt into report data and hands such data to the print
 * layout. read() comes first and its result feeds the constructor, which runs no query itself.
 * Header values and sums are derived from the rows just read, so they agree with the lines that
 * are printed.
 */
#include "GoodsReceiptLines.h"

#include "CompanyRecord.h"
#include "Database.h"
#include "NumberFormat.h"
#include "Sql.h"

report::ReportData GoodsReceiptLines::read(Database &db, const QString &stockno)
{
    report::ReportData data;
    if (stockno.trimmed().isEmpty())
        return data;
    QSqlQuery q = sql::exec(db, QStringLiteral("SELECT * FROM stockfinance WHERE stockno = ? ORDER BY stid"),
                            {stockno.trimmed()});
    data.rows = report::rowsFromQuery(q);
    if (data.rows.isEmpty())
        return data;
    // The header comes from the row with the lowest stid; the return on an empty result above is
    // what makes first() valid here.
    for (const char *name : {"stockno", "stocktime", "taskman", "supplier", "address", "telephone", "fax"})
        data.values.insert(QLatin1String(name), report::lookup(data.rows.first(), QLatin1String(name)));
    double quantity = 0;
    double total = 0;
    for (const QVariantMap &row : data.rows) {
        quantity += report::lookup(row, QStringLiteral("quantity")).toDouble();
        total += report::lookup(row, QStringLiteral("total")).toDouble();
    }
    data.values.insert(QStringLiteral("sumQuantity"), numfmt::formatFixed(quantity, 2));
    data.values.insert(QStringLiteral("sumTotal"), numfmt::formatFixed(total, 2));
    if (const std::optional<CompanyRow> company = CompanyRecord(db).read())
        data.values.insert(QStringLiteral("company"), company->name);
    return data;
}

GoodsReceiptLines::GoodsReceiptLines(const report::ReportData &data)
    : report::ReportDocument(layoutPath(), data)
{
    setCaption(QStringLiteral("入库单打印"));
}
