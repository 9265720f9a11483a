/*
 * Keeps numbered drafts as rows of a table, one row per line, and builds its statements from the
 * names in the table description. Saving replaces the whole set of rows in its own transaction,
 * while taking, finding and removing run in whatever transaction the caller has open. Rows read
 * back pass through one helper that puts them in line order.
 */
#include "DraftStore.h"

#include "Database.h"
#include "DocumentNumber.h"
#include "Sql.h"
#include "TransactionRunner.h"

#include <algorithm>

DraftStore::DraftStore(Database &db, DraftTable table)
    : m_db(db)
    , m_table(std::move(table))
{
}

DraftStore::Saved DraftStore::save(const QString &number, const QList<sql::ColumnValues> &lines, const QDate &today)
{
    return dbtx::runTransaction(m_db, [&](DbTransaction &transaction) -> Saved {
        Saved saved;
        // A number of blanks alone counts as none and gets a new one.
        if (number.trimmed().isEmpty()) {
            saved.number = DocumentNumber(m_db, m_table.counterTable, m_table.counterColumn, m_table.prefix).issue(today);
            saved.newNumber = true;
        } else {
            saved.number = number.trimmed();
            // The delete doubles as the test for existence: no rows deleted means the draft is
            // gone, and the return skips the commit.
            if (remove(saved.number) == 0) {
                saved.found = false;
                return saved;
            }
        }
        for (int i = 0; i < lines.size(); ++i) {
            // Number and line number lead the row, so the caller's columns must not repeat them.
            // Three lines are stored as 1, 2 and 3.
            sql::ColumnValues row{{m_table.numberColumn, saved.number}, {m_table.lineColumn, i + 1}};
            row += lines.at(i);
            sql::insertRow(m_db, m_table.table, row);
        }
        transaction.commit();
        return saved;
    });
}

QList<QSqlRecord> DraftStore::take(const QString &number)
{
    // One statement both deletes and returns the rows, so no other workstation can take them
    // between a read and a delete.
    QSqlQuery q = sql::exec(m_db,
                            m_db.dialect().deleteReturning(m_table.table, m_table.numberColumn + QStringLiteral(" = ?"),
                                                           m_table.columns),
                            QVariantList{number.trimmed()});
    return linesOf(q);
}

QList<QSqlRecord> DraftStore::find(const QString &number)
{
    // Table and column names cannot be bound as parameters, so they are joined into the text; the
    // number is bound.
    QSqlQuery q = sql::exec(m_db,
                            QStringLiteral("SELECT ") + m_table.columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                + m_table.table + QStringLiteral(" WHERE ") + m_table.numberColumn + QStringLiteral(" = ?"),
                            QVariantList{number.trimmed()});
    return linesOf(q);
}

int DraftStore::remove(const QString &number)
{
    return sql::execCount(m_db,
                          QStringLiteral("DELETE FROM ") + m_table.table + QStringLiteral(" WHERE ") + m_table.numberColumn
                              + QStringLiteral(" = ?"),
                          QVariantList{number.trimmed()});
}

QList<QSqlRecord> DraftStore::linesOf(QSqlQuery &q) const
{
    QList<QSqlRecord> lines;
    while (q.next())
        lines << q.record();
    // Releases the result set before the records, already copied, are sorted.
    q.finish();
    const QString line = m_table.lineColumn;
    std::stable_sort(lines.begin(), lines.end(), [&line](const QSqlRecord &a, const QSqlRecord &b) {
        return a.value(line).toInt() < b.value(line).toInt();
    });
    return lines;
}
