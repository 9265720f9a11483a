/*
 * Loads a draft's rows and header values for printing with one query, then lays the own company's
 * details over the header values. addSums() works on the rows that read() returned, so it has to
 * run after it.
 */
#include "DraftPrint.h"

#include "CompanyRecord.h"
#include "Database.h"
#include "Sql.h"

namespace draftprint {

report::ReportData read(Database &db, const QString &table, const QString &numberColumn, const QStringList &columns,
                        const QString &number)
{
    // Names cannot be bound, so table and columns enter the SQL text as given; only the trimmed
    // number is a parameter.
    QSqlQuery q = sql::exec(db,
                            QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(", ")
                                + db.dialect().rowCountOfResult() + QStringLiteral(" AS maxnum FROM ") + table
                                + QStringLiteral(" WHERE ") + numberColumn + QStringLiteral(" = ? ORDER BY mno"),
                            QVariantList{number.trimmed()});
    report::ReportData data;
    data.rows = report::rowsFromQuery(q);
    if (data.rows.isEmpty())
        return data;
    data.values = data.rows.first();
    if (const std::optional<CompanyRow> company = CompanyRecord(db).read()) {
        // insert() replaces, so a company column of the draft itself survives in the rows but not
        // in the values.
        data.values.insert(QStringLiteral("company"), company->name);
        data.values.insert(QStringLiteral("companyTelephone"), company->telephone);
        data.values.insert(QStringLiteral("companyAddress"), company->address);
    }
    return data;
}

// The sums of the lines as the print's values squantity and stotal.
void addSums(report::ReportData &data)
{
    // Without rows both sums are still inserted, as 0.
    double quantity = 0;
    double total = 0;
    for (const QVariantMap &row : data.rows) {
        quantity += report::lookup(row, QStringLiteral("quantity")).toDouble();
        total += report::lookup(row, QStringLiteral("total")).toDouble();
    }
    data.values.insert(QStringLiteral("squantity"), quantity);
    data.values.insert(QStringLiteral("stotal"), total);
}

} // namespace draftprint
