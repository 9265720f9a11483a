/*
 * Passes the rows and the company name to the report base class with the layout path.
 */
#include "Tips_print.h"

const QString TTips_print::layoutPath = QStringLiteral("Report/Tips_print.json");

TTips_print::TTips_print(const QList<QVariantMap> &rows, const QString &companyName)
    : report::ReportDocument(layoutPath, {rows, {{QStringLiteral("company"), companyName}}})
{
    setCaption(QStringLiteral("日志文件打印"));
}
