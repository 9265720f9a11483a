#include "GoodsReceiptPrint.h"

#include "CompanyRecord.h"
#include "Database.h"
#include "GoodsReceiptDraftRows.h"
#include "Sql.h"

report::ReportData GoodsReceiptPrint::read(Database &db, const QString &stockno)
{
    QSqlQuery q = sql::exec(db,
                            QStringLiteral("SELECT ") + goodsreceiptrows::draftTable().columns.join(QStringLiteral(", "))
                                + QStringLiteral(", stotal, squantity, ") + db.dialect().rowCountOfResult()
                                + QStringLiteral(" AS maxnum FROM stocktable WHERE stockno = ? ORDER BY mno"),
                            QVariantList{stockno.trimmed()});
    report::ReportData data;
    data.rows = report::rowsFromQuery(q);
    if (data.rows.isEmpty())
        return data;
    data.values = data.rows.first();
    // The sums of the lines as saved (the draft's own sums are taken before
    // the save recomputes the amounts).
    double quantity = 0;
    double inquantity = 0;
    double total = 0;
    for (const QVariantMap &row : data.rows) {
        quantity += report::lookup(row, QStringLiteral("quantity")).toDouble();
        inquantity += report::lookup(row, QStringLiteral("inquantity")).toDouble();
        total += report::lookup(row, QStringLiteral("total")).toDouble();
    }
    data.values.insert(QStringLiteral("sumQuantity"), quantity);
    data.values.insert(QStringLiteral("sumInQuantity"), inquantity);
    data.values.insert(QStringLiteral("sumTotal"), total);
    const std::optional<CompanyRow> company = CompanyRecord(db).read();
    if (company) {
        data.values.insert(QStringLiteral("company"), company->name);
        data.values.insert(QStringLiteral("companyAddress"), company->address);
        data.values.insert(QStringLiteral("companyTelephone"), company->telephone);
        data.values.insert(QStringLiteral("companyFax"), company->fax);
    }
    return data;
}

GoodsReceiptPrint::GoodsReceiptPrint(const report::ReportData &data)
    : report::ReportDocument(layoutPath(), data)
{
    setCaption(QStringLiteral("进货入库单"));
}
