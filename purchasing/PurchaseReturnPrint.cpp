#include "PurchaseReturnPrint.h"

#include "CompanyRecord.h"
#include "Database.h"
#include "Sql.h"

report::ReportData PurchaseReturnPrint::read(Database &db, const QString &returnid)
{
    QSqlQuery q = sql::exec(db,
                            QStringLiteral("SELECT returnid, returntime, stockno, supplier, mno, model, company, unit, "
                                           "quantity, price, pack, depot, total, taskman, squantity, stotal, remark, "
                                           "stquantity, restquantity, stid, ")
                                + db.dialect().rowCountOfResult()
                                + QStringLiteral(" AS maxnum FROM returntable WHERE returnid = ? ORDER BY mno"),
                            QVariantList{returnid.trimmed()});
    report::ReportData data;
    data.rows = report::rowsFromQuery(q);
    if (data.rows.isEmpty())
        return data;
    data.values = data.rows.first();
    if (const std::optional<CompanyRow> company = CompanyRecord(db).read()) {
        data.values.insert(QStringLiteral("company"), company->name);
        data.values.insert(QStringLiteral("companyAddress"), company->address);
        data.values.insert(QStringLiteral("companyTelephone"), company->telephone);
        data.values.insert(QStringLiteral("companyFax"), company->fax);
    }
    return data;
}

PurchaseReturnPrint::PurchaseReturnPrint(const report::ReportData &data)
    : report::ReportDocument(layoutPath(), data)
{
    setCaption(QStringLiteral("进货退货单"));
}
