/*
 * Gathers what a saved draft prints from: one query reads its lines, the first line is copied into
 * the header values, and the own company's details are laid over that copy. The read taking a
 * DraftTable only unpacks its names for the other read. The sums work on rows already in the data,
 * so they come after a read.
 */
#include "DraftPrint.h"

#include "CompanyRecord.h"
#include "Database.h"
#include "Sql.h"

namespace draftprint {

report::ReportData read(Database &db, const QString &table, const QString &numberColumn, const QStringList &columns,
                        const QString &number, const QString &lineColumn)
{
    // Only the number is bound, trimmed; the table and column names become part of the SQL text,
    // so they must be plain names.
    QSqlQuery q = sql::exec(db,
                            QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(", ")
                                + db.dialect().rowCountOfResult() + QStringLiteral(" AS maxnum FROM ") + table
                                + QStringLiteral(" WHERE ") + numberColumn + QStringLiteral(" = ? ORDER BY ")
                                + lineColumn,
                            QVariantList{number.trimmed()});
    report::ReportData data;
    data.rows = report::rowsFromQuery(q);
    // Without rows the values stay empty too, the company's included.
    if (data.rows.isEmpty())
        return data;
    data.values = data.rows.first();
    // The lines carry their brand as "company": the own company's values
    // always replace it, blank without an own-company record, so a heading
    // never shows a line's brand.
    const CompanyRow company = CompanyRecord(db).read().value_or(CompanyRow{});
    data.values.insert(QStringLiteral("company"), company.name);
    data.values.insert(QStringLiteral("companyTelephone"), company.telephone);
    data.values.insert(QStringLiteral("companyAddress"), company.address);
    data.values.insert(QStringLiteral("companyFax"), company.fax);
    return data;
}

report::ReportData read(Database &db, const DraftTable &draft, const QString &number)
{
    return read(db, draft.table, draft.numberColumn, draft.columns, number, draft.lineColumn);
}

void addSum(report::ReportData &data, const QString &column, const QString &valueName)
{
    double sum = 0;
    // A cell that does not convert to a number adds 0, and without rows the value is still set, to
    // 0.
    for (const QVariantMap &row : data.rows)
        sum += report::lookup(row, column).toDouble();
    data.values.insert(valueName, sum);
}

void addSums(report::ReportData &data)
{
    addSum(data, QStringLiteral("quantity"), QStringLiteral("squantity"));
    addSum(data, QStringLiteral("total"), QStringLiteral("stotal"));
}

} // namespace draftprint
