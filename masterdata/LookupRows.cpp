/*
 * Builds and runs the plain SELECT behind lists and pickers, and converts values between their
 * database form and the text shown or typed.
 */
#include "LookupRows.h"

#include "Database.h"
#include "NumberFormat.h"
#include "Sql.h"

#include <QSqlQuery>

namespace lookuprows {

QString displayText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numfmt::formatGeneral(value.toDouble());
    default:
        return value.toString();
    }
}

QString storedText(const QString &typed)
{
    // A null QString would be bound as NULL, so a null result is swapped for an empty, non-null
    // text.
    const QString trimmed = typed.trimmed();
    return trimmed.isNull() ? QStringLiteral("") : trimmed;
}

QList<QStringList> read(Database &db, const QString &table, const QStringList &columns,
                        const QString &searchColumn, const QString &text)
{
    QString statement = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table;
    QVariantList values;
    // Table and column names go into the statement as they are; only the text is bound, so "ab"
    // travels as the pattern "%ab%".
    if (!searchColumn.isEmpty() && !text.isEmpty()) {
        statement += QStringLiteral(" WHERE ") + db.dialect().likeInsensitive(searchColumn, QStringLiteral("?"));
        values << QVariant(QLatin1Char('%') + text + QLatin1Char('%'));
    }
    QSqlQuery q = sql::exec(db, statement, values);
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i)
            row << displayText(q.value(i));
        rows << row;
    }
    return rows;
}

} // namespace lookuprows
