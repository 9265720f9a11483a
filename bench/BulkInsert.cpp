/*
 * Loads many rows with few statements. BulkInsert gathers values in one flat list, writes them as
 * soon as they fill its largest statement, and writes a shorter rest on flush().
 * ChunkedTransaction ties several inserts to one transaction: once added() has counted enough rows
 * it flushes them all, commits and begins again. A load has to end with commit(), or the last rows
 * stay unwritten.
 */
#include "BulkInsert.h"

#include "Database.h"
#include "DbTransaction.h"
#include "Sql.h"

#include <QSqlError>

#include <algorithm>

namespace {

// SQLite built with its old default takes at most 999 values per statement;
// PostgreSQL takes far more, and every statement saved is a round trip saved.
int valuesPerStatement(const Database &db)
{
    return db.dialect().name() == QLatin1String("POSTGRES") ? 20000 : 999;
}

} // namespace

// A table of 16 columns gets 999 / 16 = 62 rows a statement on SQLite and 1250 on PostgreSQL.
BulkInsert::BulkInsert(Database &db, const QString &table, const QStringList &columns)
    : m_db(db)
    , m_table(table)
    , m_columns(columns)
    , m_rowsPerStatement(std::max(1, valuesPerStatement(db) / int(columns.size())))
{
    m_pending.reserve(m_rowsPerStatement * columns.size());
}

QString BulkInsert::statementFor(int rows) const
{
    QString marks = QStringLiteral("(?");
    for (int i = 1; i < m_columns.size(); ++i)
        marks += QStringLiteral(", ?");
    marks += QLatin1Char(')');
    QStringList tuples;
    for (int i = 0; i < rows; ++i)
        tuples << marks;
    return QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") + m_columns.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES ") + tuples.join(QStringLiteral(", "));
}

// Writes every row pending; rows is their number.
void BulkInsert::execute(QSqlQuery &query, int rows)
{
    // The values lie row after row: with 16 columns, column 3 of row 2, both counted from 0, is
    // placeholder 35.
    const int count = rows * int(m_columns.size());
    for (int i = 0; i < count; ++i)
        query.bindValue(i, m_pending.at(i));
    if (!query.exec())
        throw DbError(m_table + QStringLiteral(": ") + query.lastError().text());
    m_pending.clear();
    m_written += rows;
}

void BulkInsert::add(const QVariantList &row)
{
    Q_ASSERT(row.size() == m_columns.size());
    m_pending += row;
    if (m_pending.size() < m_rowsPerStatement * m_columns.size())
        return;
    if (!m_full) {
        m_full.emplace(m_db.handle());
        if (!m_full->prepare(statementFor(m_rowsPerStatement)))
            throw DbError(m_table + QStringLiteral(": ") + m_full->lastError().text());
    }
    execute(*m_full, m_rowsPerStatement);
}

void BulkInsert::flush()
{
    const int rows = int(m_pending.size() / m_columns.size());
    // After a full statement nothing is pending, and an INSERT without tuples would be invalid
    // SQL.
    if (rows == 0)
        return;
    QSqlQuery tail(m_db.handle());
    if (!tail.prepare(statementFor(rows)))
        throw DbError(m_table + QStringLiteral(": ") + tail.lastError().text());
    execute(tail, rows);
}

ChunkedTransaction::ChunkedTransaction(Database &db, QList<BulkInsert *> inserts, int rowsPerCommit)
    : m_db(db)
    , m_inserts(std::move(inserts))
    , m_rowsPerCommit(rowsPerCommit)
{
    m_transaction.emplace(m_db);
}

ChunkedTransaction::~ChunkedTransaction() = default;

void ChunkedTransaction::added(int rows)
{
    m_sinceCommit += rows;
    if (m_sinceCommit < m_rowsPerCommit)
        return;
    commit();
    m_transaction.emplace(m_db);
}

// The flush comes first so that rows already counted land in this transaction. No new one is begun
// here; added() does that itself.
void ChunkedTransaction::commit()
{
    for (BulkInsert *insert : m_inserts)
        insert->flush();
    m_transaction->commit();
    m_transaction.reset();
    m_sinceCommit = 0;
}
