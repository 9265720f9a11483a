/*
 * Writes rows into an SQL target so that a refused row costs only itself. The constructor opens a
 * transaction or, inside one already open, a savepoint. write() puts each batch in a savepoint
 * within that and falls back to single rows when the batch is refused. finish() runs the last
 * statements and makes the rows the table's; a savepoint it has not released is rolled back by the
 * destructor. Subclasses supply the writing through writeAll() and writeOne(), and report a
 * refusal by throwing DbError.
 */
#include "move/TableMoves.h"

#include "Database.h"
#include "Sql.h"
#include "engines/SqlEngine.h"
#include "move/ProblemTables.h"

namespace vess {

namespace {

// Decides only which problem table a refused row goes to. The message is checked as well, for a
// SQLite error whose code is not among these.
bool uniqueViolation(const DbError &e)
{
    return e.nativeCode() == QLatin1String("23505") || e.nativeCode() == QLatin1String("2067")
           || e.nativeCode() == QLatin1String("1555") || e.nativeCode() == QLatin1String("2627")
           || e.nativeCode() == QLatin1String("2601") || e.text().contains(QLatin1String("UNIQUE constraint failed"));
}

// Failures of the connection end the move; anything else is the rows'.
bool rowsFault(const DbError &e)
{
    return e.cause() == DbCause::Other;
}

} // namespace

ForeignKeysSuspended::ForeignKeysSuspended(Database &db, const SqlEngine &engine)
    : m_db(db), m_engine(engine), m_suspended(engine.suspendForeignKeys(db))
{
}

// Does nothing where the engine suspended nothing. The error is caught because an exception
// leaving a destructor ends the program.
ForeignKeysSuspended::~ForeignKeysSuspended()
{
    if (!m_suspended)
        return;
    try {
        m_engine.resumeForeignKeys(m_db);
    } catch (const DbError &) {
        // A connection that is gone takes the setting with it.
    }
}

SqlBatchMove::SqlBatchMove(Database &db, MoveTally tally) : m_db(db), m_tally(tally)
{
    if (db.inTransaction()) {
        run(QStringLiteral("SAVEPOINT vessmark_table"));
        m_savepointOpen = true;
    } else {
        m_transaction.emplace(db);
    }
    // Run inside the scope just opened, so undoing the move brings back the table they replaced.
    for (const QString &statement : std::as_const(m_tally.firstStatements))
        run(statement);
}

void SqlBatchMove::run(const QString &statement)
{
    sql::exec(m_db, statement);
}

void SqlBatchMove::write(Rows batch)
{
    // The first row sets the column count for all; an empty batch gets 0 columns and the overload
    // below returns at once.
    m_converted = CellBatch(batch.empty() ? 0 : int(batch.front().values.size()));
    for (PendingRow row : batch)
        m_converted.appendConverted(row);
    write(m_converted);
}

void SqlBatchMove::write(const CellBatch &batch)
{
    if (batch.empty())
        return;
    // An error in PostgreSQL blocks the whole transaction until a rollback, so each attempt that
    // may fail gets a savepoint to return to.
    run(QStringLiteral("SAVEPOINT vessmark_batch"));
    try {
        writeAll(batch);
        // Counted only once the whole batch is in. If 1 of 100 rows holds a taken key, nothing is
        // added here, and the row-by-row pass adds 99 moved and 1 key violation.
        m_tally.result.movedRecords += batch.size();
    } catch (const DbError &e) {
        if (!rowsFault(e))
            throw;
        // Row by row, to find the ones the target refuses.
        run(QStringLiteral("ROLLBACK TO SAVEPOINT vessmark_batch"));
        for (int r = 0; r < batch.size(); ++r) {
            run(QStringLiteral("SAVEPOINT vessmark_row"));
            try {
                writeOne(batch, r);
                ++m_tally.result.movedRecords;
            } catch (const DbError &rowError) {
                if (!rowsFault(rowError))
                    throw;
                // ROLLBACK TO undoes the row but keeps the savepoint, so the RELEASE below is
                // needed on both paths.
                run(QStringLiteral("ROLLBACK TO SAVEPOINT vessmark_row"));
                if (uniqueViolation(rowError))
                    m_tally.problems.keyViolation(batch.pending(r), rowError.text());
                else
                    m_tally.problems.problem(batch.pending(r), rowError.text());
            }
            run(QStringLiteral("RELEASE SAVEPOINT vessmark_row"));
        }
    }
    run(QStringLiteral("RELEASE SAVEPOINT vessmark_batch"));
}

SqlBatchMove::~SqlBatchMove()
{
    if (!m_savepointOpen)
        return;
    try {
        run(QStringLiteral("ROLLBACK TO SAVEPOINT vessmark_table"));
        run(QStringLiteral("RELEASE SAVEPOINT vessmark_table"));
    } catch (const DbError &) {
        // A connection that is gone takes the transaction with it.
    }
}

bool SqlBatchMove::writeAsIs(PostgresRowReader &from, const PostgresCopyForms &forms, const BatchProgress &progress, qint64 expected)
{
    run(QStringLiteral("SAVEPOINT vessmark_batch"));
    try {
        const qint64 written = writeLines(from, forms, progress, expected);
        // Negative means the target takes no such rows; nothing is counted, and the caller can
        // still use write().
        if (written < 0) {
            // Asking the target's types may have failed; the source is unread.
            run(QStringLiteral("ROLLBACK TO SAVEPOINT vessmark_batch"));
            run(QStringLiteral("RELEASE SAVEPOINT vessmark_batch"));
            return false;
        }
        m_tally.result.movedRecords += int(written);
    } catch (const DbError &e) {
        if (!rowsFault(e))
            throw;
        run(QStringLiteral("ROLLBACK TO SAVEPOINT vessmark_batch"));
        run(QStringLiteral("RELEASE SAVEPOINT vessmark_batch"));
        // Thrown only after the savepoint is closed and before anything is counted, so the table's
        // transaction can go on.
        throw RowsAsIsRefused();
    }
    run(QStringLiteral("RELEASE SAVEPOINT vessmark_batch"));
    return true;
}

void SqlBatchMove::finish()
{
    // Comes after the rows but before the last statements, so those find the subclass's work done.
    beforeCommit();
    if (m_tally.lastStatements) {
        // Each statement has its own savepoint, so a refused index leaves the rows and the other
        // indexes in place.
        for (LastStatement &last : *m_tally.lastStatements) {
            if (last.starts)
                last.starts();
            run(QStringLiteral("SAVEPOINT vessmark_last"));
            try {
                sql::exec(m_db, last.statement);
                // The list is the caller's and may hold a reason from an earlier run.
                last.refused.reset();
            } catch (const DbError &e) {
                if (!rowsFault(e))
                    throw;
                run(QStringLiteral("ROLLBACK TO SAVEPOINT vessmark_last"));
                last.refused = e.text();
            }
            run(QStringLiteral("RELEASE SAVEPOINT vessmark_last"));
        }
    }
    if (m_transaction) {
        m_transaction->commit();
    } else {
        // Cleared first, so that the destructor no longer rolls back. Releasing hands the rows to
        // the outer transaction, whose commit still decides on them.
        m_savepointOpen = false;
        run(QStringLiteral("RELEASE SAVEPOINT vessmark_table"));
    }
}

namespace {

// Inserts through two prepared statements: m_many for full groups of rows, m_one for the remainder
// and for the row-by-row pass after a refusal.
class SqlInsertMove final : public SqlBatchMove
{
public:
    SqlInsertMove(Database &db, const QString &table, const QStringList &columnNames, int rowsPerStatement, MoveTally tally)
        : SqlBatchMove(db, tally), m_rowsPerStatement(qMax(1, rowsPerStatement)), m_many(db.handle()), m_one(db.handle())
    {
        QStringList marks;
        for (qsizetype i = 0; i < columnNames.size(); ++i)
            marks << QStringLiteral("?");
        const QString row = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columnNames.join(QStringLiteral(", ")));
        // Prepared once: the statements outlive the savepoints rolled back.
        if (!m_one.prepare(insert + row))
            throw sql::errorOf(db, m_one.lastError());
        // With one row per statement m_many stays unprepared, and writeAll() does not touch it.
        // Two columns and three rows give "(?, ?), (?, ?), (?, ?)".
        if (m_rowsPerStatement > 1 && !m_many.prepare(insert + QStringList(m_rowsPerStatement, row).join(QStringLiteral(", "))))
            throw sql::errorOf(db, m_many.lastError());
    }

private:
    void writeAll(const CellBatch &rows) override
    {
        // With 10 rows and 4 per statement, two runs of m_many take rows 0 to 7, and m_one takes 8
        // and 9.
        int at = 0;
        for (; m_rowsPerStatement > 1 && at + m_rowsPerStatement <= rows.size(); at += m_rowsPerStatement) {
            int position = 0;
            for (int r = at; r < at + m_rowsPerStatement; ++r)
                bindRow(m_many, rows, r, &position);
            execute(m_many);
        }
        for (; at < rows.size(); ++at)
            writeOne(rows, at);
    }

    void writeOne(const CellBatch &rows, int row) override
    {
        int position = 0;
        bindRow(m_one, rows, row, &position);
        execute(m_one);
    }

    // position runs on across the rows of one statement: with 3 columns, the second row binds
    // marks 3 to 5. A row without converted values is read from its cells.
    static void bindRow(QSqlQuery &query, const CellBatch &rows, int row, int *position)
    {
        const PendingRow *converted = rows.converted(row);
        for (int c = 0; c < rows.columns(); ++c)
            query.bindValue((*position)++, converted ? converted->values.at(c) : variantOf(rows.cell(row, c)));
    }

    // Qt reports failure by a return value; write() needs it as a DbError to roll back and retry.
    void execute(QSqlQuery &query)
    {
        if (!query.exec())
            throw sql::errorOf(m_db, query.lastError());
    }

    int m_rowsPerStatement;
    QSqlQuery m_many;
    QSqlQuery m_one;
};

} // namespace

std::unique_ptr<SqlBatchMove> sqlInsertMove(Database &db, const QString &table, const QStringList &columnNames,
                                            int rowsPerStatement, MoveTally tally)
{
    return std::make_unique<SqlInsertMove>(db, table, columnNames, rowsPerStatement, tally);
}

} // namespace vess
