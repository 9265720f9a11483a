#pragma once

#include "DraftStore.h"
#include "report/ReportData.h"

#include <QString>
#include <QStringList>

class Database;

// The print data of a saved draft, never the grid: the draft's rows of one
// number in line order, each with the line count as maxnum; the values hold
// the first row (the header) and the own company's name (company),
// companyTelephone, companyAddress and companyFax, blank without an
// own-company record (never a line's brand). No rows when the draft is gone.
// Throws DbError.
namespace draftprint {

report::ReportData read(Database &db, const QString &table, const QString &numberColumn, const QStringList &columns,
                        const QString &number, const QString &lineColumn = QStringLiteral("mno"));
// The draft's own columns and line order.
report::ReportData read(Database &db, const DraftTable &draft, const QString &number);

// The sum of one column over the lines as the value named.
void addSum(report::ReportData &data, const QString &column, const QString &valueName);
// The sums of the lines' quantity and total as the values squantity and stotal.
void addSums(report::ReportData &data);

} // namespace draftprint
