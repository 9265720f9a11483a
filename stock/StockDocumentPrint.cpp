/*
 * Loads one saved draft and shapes it for the report: every line becomes a row, and the first row
 * also supplies the header values, to which the company's name is added if a company record
 * exists.
 */
#include "StockDocumentPrint.h"

#include "CompanyRecord.h"
#include "Database.h"
#include "Sql.h"

report::ReportData StockDocumentPrint::read(Database &db, const DraftTable &draft, const QString &number)
{
    // Table and column names cannot be bound as parameters, so they are joined into the text; only
    // the trimmed number is bound.
    QSqlQuery q = sql::exec(db,
                            QStringLiteral("SELECT ") + draft.columns.join(QStringLiteral(", ")) + QStringLiteral(", ")
                                + db.dialect().rowCountOfResult() + QStringLiteral(" AS maxnum FROM ") + draft.table
                                + QStringLiteral(" WHERE ") + draft.numberColumn + QStringLiteral(" = ? ORDER BY ")
                                + draft.lineColumn,
                            QVariantList{number.trimmed()});
    report::ReportData data;
    data.rows = report::rowsFromQuery(q);
    // A draft without rows returns here, since first() needs at least one row.
    if (data.rows.isEmpty())
        return data;
    data.values = data.rows.first();
    if (const std::optional<CompanyRow> company = CompanyRecord(db).read())
        data.values.insert(QStringLiteral("company"), company->name);
    return data;
}
