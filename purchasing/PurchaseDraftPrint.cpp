#include "PurchaseDraftPrint.h"

#include "CompanyRecord.h"
#include "Database.h"
#include "Sql.h"

namespace purchaseprint {

report::ReportData readDraft(Database &db, const DraftTable &draft, const QString &number)
{
    QSqlQuery q = sql::exec(db,
                            QStringLiteral("SELECT ") + draft.columns.join(QStringLiteral(", ")) + QStringLiteral(", ")
                                + db.dialect().rowCountOfResult() + QStringLiteral(" AS maxnum FROM ") + draft.table
                                + QStringLiteral(" WHERE ") + draft.numberColumn + QStringLiteral(" = ? ORDER BY ")
                                + draft.lineColumn,
                            QVariantList{number.trimmed()});
    report::ReportData data;
    data.rows = report::rowsFromQuery(q);
    if (data.rows.isEmpty())
        return data;
    data.values = data.rows.first();
    double quantity = 0;
    double total = 0;
    for (const QVariantMap &row : data.rows) {
        quantity += report::lookup(row, QStringLiteral("quantity")).toDouble();
        total += report::lookup(row, QStringLiteral("total")).toDouble();
    }
    data.values.insert(QStringLiteral("sumQuantity"), quantity);
    if (draft.columns.contains(QStringLiteral("total")))
        data.values.insert(QStringLiteral("sumTotal"), total);
    if (const std::optional<CompanyRow> company = CompanyRecord(db).read()) {
        data.values.insert(QStringLiteral("company"), company->name);
        data.values.insert(QStringLiteral("companyAddress"), company->address);
        data.values.insert(QStringLiteral("companyTelephone"), company->telephone);
        data.values.insert(QStringLiteral("companyFax"), company->fax);
    }
    return data;
}

} // namespace purchaseprint
