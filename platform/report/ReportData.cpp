/*
 * Copies query results into maps and finds values in such maps by name.
 */
#include "report/ReportData.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace report {

QList<QVariantMap> rowsFromQuery(QSqlQuery &query)
{
    QList<QVariantMap> rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVariantMap row;
        // Of two columns with the same name, the later one's value stays.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
        rows << row;
    }
    return rows;
}

QVariant lookup(const QVariantMap &map, const QString &name)
{
    const auto exact = map.constFind(name);
    if (exact != map.constEnd())
        return exact.value();
    // Keys are tried in sorted order, so "abc" finds "ABC" before "Abc"; no match gives an invalid
    // QVariant.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

} // namespace report
