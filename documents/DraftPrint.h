#pragma once

#include "report/ReportData.h"

#include <QString>
#include <QStringList>

class Database;

// The print data of a saved draft, never the grid: the draft's rows of one
// number in line order, each with the line count as maxnum; the values hold
// the first row (the header) and the own company's name (company),
// companyTelephone and companyAddress. No rows when the draft is gone.
// Throws DbError.
namespace draftprint {

report::ReportData read(Database &db, const QString &table, const QString &numberColumn, const QStringList &columns,
                        const QString &number);

// The sums of the lines' quantity and total as the values squantity and stotal.
void addSums(report::ReportData &data);

} // namespace draftprint
