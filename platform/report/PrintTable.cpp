/*
 * Passes rows through a database table and returns them as maps keyed by column name. Names and
 * row lengths are checked first, so bad arguments throw before a transaction starts; then the rows
 * are inserted, read into memory and deleted, and the commit comes last.
 */
#include "report/PrintTable.h"

#include "Database.h"
#include "Sql.h"
#include "TransactionRunner.h"

#include <QRegularExpression>

namespace printtable {
namespace {

// Table and column names are written into the statements; they come from
// the program, but refuse anything that is not a plain name all the same.
void requireIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[\p{L}_][\p{L}\p{N}_]*$)"));
    if (!plain.match(name).hasMatch())
        throw DbError(QStringLiteral("invalid name in a print table statement: %1").arg(name));
}

} // namespace

QList<QVariantMap> fillReadAndEmpty(Database &db, const QString &table, const QStringList &columns,
                                    const QList<QVariantList> &rows)
{
    requireIdentifier(table);
    if (columns.isEmpty())
        throw DbError(QStringLiteral("a print table statement without columns"));
    for (const QString &c : columns)
        requireIdentifier(c);

    const QString columnList = columns.join(QStringLiteral(", "));
    QStringList marks;
    // One placeholder per column: two columns a and b give "INSERT INTO t (a, b) VALUES (?, ?)".
    // The values are bound, only the names are part of the text.
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columnList, marks.join(QStringLiteral(", ")));

    for (const QVariantList &row : rows) {
        if (row.size() != columns.size())
            throw DbError(QStringLiteral("a print table row with %1 values for %2 columns").arg(row.size()).arg(columns.size()));
    }
    return dbtx::runTransaction(db, [&](DbTransaction &tx) -> QList<QVariantMap> {
        for (const QVariantList &row : rows)
            sql::exec(db, insert, row);
        QList<QVariantMap> readBack;
        // Neither this SELECT nor the DELETE has a condition, so the table must hold no committed
        // rows between runs: they would be returned with this print's rows and then deleted.
        QSqlQuery q = sql::exec(db, QStringLiteral("SELECT %1 FROM %2").arg(columnList, table));
        while (q.next()) {
            QVariantMap row;
            for (const QString &column : columns)
                row.insert(column, q.value(column));
            readBack << row;
        }
        sql::exec(db, QStringLiteral("DELETE FROM %1").arg(table));
        tx.commit();
        return readBack;
    });
}

} // namespace printtable
