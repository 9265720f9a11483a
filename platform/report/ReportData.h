#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QSqlQuery;

namespace report {

// What one print shows: the rows of the detail band and the named values of
// the whole print (company name, dates, sums).
struct ReportData {
    QList<QVariantMap> rows;
    QVariantMap values;
};

// The rows of an executed query, keyed by the column names as the driver
// gives them (PostgreSQL folds unquoted names to lower case).
QList<QVariantMap> rowsFromQuery(QSqlQuery &query);

// A value by name; the name matches without case when no key matches exactly,
// so a layout's "ArrearCash" finds PostgreSQL's "arrearcash".
QVariant lookup(const QVariantMap &map, const QString &name);

} // namespace report
