/*
 * Writes an INSERT whose values are bound, not written into the text: columns A and B give "(A, B)
 * VALUES (?, ?)". Table and column names enter the text unquoted, as given.
 */
#include "RowInsert.h"

#include "Sql.h"

#include <QStringList>

namespace sql {

void insertRow(Database &db, const QString &table, const ColumnValues &row)
{
    QStringList columns, marks;
    QVariantList values;
    for (const auto &[column, value] : row) {
        columns << column;
        marks << QStringLiteral("?");
        values << value;
    }
    exec(db,
         QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
             + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
         values);
}

} // namespace sql
