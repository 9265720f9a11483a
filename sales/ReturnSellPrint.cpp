#include "ReturnSellPrint.h"

#include "CompanyRecord.h"
#include "Database.h"
#include "Sql.h"

report::ReportData ReturnSellPrint::read(Database &db, const QString &returnsellid)
{
    QSqlQuery q = sql::exec(db,
                            QStringLiteral("SELECT returnsellid, sellid, returnselltime, client, taskman, address, "
                                           "telephone, noth, banknumber, bankname, mno, model, company, unit, depot, "
                                           "quantity, inprice, sumtotal, stockid, seid, sequantity, remark1, remark2, "
                                           "remark3, stotal, squantity, qrate, ")
                                + db.dialect().rowCountOfResult()
                                + QStringLiteral(" AS maxnum FROM returnsell WHERE returnsellid = ? ORDER BY mno"),
                            QVariantList{returnsellid.trimmed()});
    report::ReportData data;
    data.rows = report::rowsFromQuery(q);
    if (data.rows.isEmpty())
        return data;
    data.values = data.rows.first();
    if (const std::optional<CompanyRow> company = CompanyRecord(db).read()) {
        data.values.insert(QStringLiteral("company"), company->name);
        data.values.insert(QStringLiteral("companyTelephone"), company->telephone);
        data.values.insert(QStringLiteral("companyAddress"), company->address);
    }
    return data;
}

ReturnSellPrint::ReturnSellPrint(const report::ReportData &data)
    : report::ReportDocument(layoutPath(), data)
{
    setCaption(QStringLiteral("销售退货单"));
}
