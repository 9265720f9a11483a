#include "SellPrint.h"

#include "CompanyRecord.h"
#include "Database.h"
#include "Sql.h"

QString SellPrint::layoutPath(Layout layout)
{
    switch (layout) {
    case Layout::TaxInvoice: return QStringLiteral("Report/Sell.json");
    case Layout::PlainInvoice: return QStringLiteral("Report/Sell2.json");
    case Layout::Quantities: return QStringLiteral("Report/Sell3.json");
    }
    return {};
}

report::ReportData SellPrint::read(Database &db, const QString &sellid)
{
    QSqlQuery q = sql::exec(db,
                            QStringLiteral("SELECT sellid, selltime, client, address, telephone, noth, banknumber, "
                                           "bankname, mno, model, units, company, depot, quantity, noprice, total, "
                                           "taxtotal, sumtotal, dtotal, stotal, squantity, yesprice, qrate, remark1, "
                                           "remark2, ")
                                + db.dialect().rowCountOfResult()
                                + QStringLiteral(" AS maxnum FROM selltable WHERE sellid = ? ORDER BY mno"),
                            QVariantList{sellid.trimmed()});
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

SellPrint::SellPrint(Layout layout, const report::ReportData &data)
    : report::ReportDocument(layoutPath(layout), data)
{
    setCaption(QStringLiteral("销售单"));
}
