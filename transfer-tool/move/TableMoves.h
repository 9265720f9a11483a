#pragma once

#include "DbTransaction.h"
#include "desktop/DesktopTableFiles.h"
#include "move/CellBatch.h"
#include "move/MoveResult.h"
#include "move/ValueConverter.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class Database;

namespace vess { class PostgresRowReader; struct PostgresCopyForms; class TablePasswords; }

namespace vess {

struct MoveResult;
class ProblemTables;
class SourceRows;
class SqlEngine;

// A statement run last in a table's transaction, on its own: one the target
// refuses is undone alone and its reason kept.
struct LastStatement {
    QString statement;
    std::optional<QString> refused;
    // Told before the statement runs.
    std::function<void()> starts = {};
};

// Where the rows of a move end up: what arrived is counted, what the target
// refuses goes to the problem tables with its reason.
struct MoveTally {
    MoveResult &result;
    ProblemTables &problems;
    // SQL targets: statements run in the rows' transaction before the rows
    // (a table the target held, dropped and made anew), so that it keeps its
    // old rows until every new one is in.
    QStringList firstStatements = {};
    // SQL targets: statements run last in the rows' transaction (the table's
    // indexes), so that the rows are the table's only together with them.
    QList<LastStatement> *lastStatements = nullptr;
};

// While a table others refer to is replaced, the foreign keys a connection
// checks itself are off, as its engine turns them off (SQLite's). The keys
// are as before when this ends.
class ForeignKeysSuspended
{
public:
    ForeignKeysSuspended(Database &db, const SqlEngine &engine);
    ~ForeignKeysSuspended();
    ForeignKeysSuspended(const ForeignKeysSuspended &) = delete;
    ForeignKeysSuspended &operator=(const ForeignKeysSuspended &) = delete;

private:
    Database &m_db;
    const SqlEngine &m_engine;
    bool m_suspended = false;
};

// A batch of rows on its way; the rows are reused for the next batch.
using Rows = std::span<const PendingRow>;

// How source rows become the target's: each value converted for its
// column, and handed on batchRows at a time.
struct RowConversion {
    const ValueConverter &converter;
    const QList<TargetColumn> &columns;
    int batchRows;
};

// Converts row.source into row.values; false when a value cannot be taken,
// the row then gone to the problems with its reason.
bool convertRow(const RowConversion &conversion, PendingRow &row, MoveTally tally);
// The same without telling: the column and the reason when a value cannot
// be taken (unencodable: the character set cannot hold a text).
std::optional<QString> convertValues(const RowConversion &conversion, PendingRow &row, bool *unencodable);

// Writing converted rows into one kind of target. A move is chosen once per
// table; it takes the rows a batch at a time.
class TableMove
{
public:
    virtual ~TableMove() = default;
    // Throws DbError or EngineError for what stops the whole move; a row the
    // target refuses is counted in the tally and the rest of the batch arrives.
    virtual void write(Rows batch) = 0;
    // Makes the rows written the table's; without it the table keeps what it held.
    virtual void finish() = 0;
    // A move that reads the source on its own moves every row here, telling
    // progress as write() would be given batches, and returns true; the
    // others take the converted rows through write().
    virtual bool moveAll(SourceRows &, const RowConversion &, const BatchProgress &) { return false; }
};

// SQL targets: each batch in a savepoint of the table's one transaction
// (inside a transaction already open, a savepoint of that), which begins
// with the tally's first statements and ends with its last ones; a batch the
// target refuses is rolled back and written again row by row, so that only
// the rows at fault are left out. The rows come as cells in the target's form or as
// converted QVariants.
class SqlBatchMove : public TableMove
{
public:
    ~SqlBatchMove() override;
    void write(Rows batch) final;
    void write(const CellBatch &batch);
    // Rows as a PostgreSQL source's COPY writes them, in one savepoint,
    // where every column has the same built-in type on both ends (forms:
    // the source's); false, with nothing read, where they differ. Throws
    // RowsAsIsRefused, with none of the rows kept, when the target refuses
    // one: they then go the converted way, which tells each one refused.
    bool writeAsIs(PostgresRowReader &from, const PostgresCopyForms &forms, const BatchProgress &progress, qint64 expected);
    void finish() final;

protected:
    SqlBatchMove(Database &db, MoveTally tally);
    // Throw DbError when the target refuses.
    virtual void writeAll(const CellBatch &rows) = 0;
    virtual void writeOne(const CellBatch &rows, int row) = 0;
    // Answers the rows written, or -1 where the target takes no such rows.
    virtual qint64 writeLines(PostgresRowReader &, const PostgresCopyForms &, const BatchProgress &, qint64) { return -1; }
    // Runs last in the table's transaction.
    virtual void beforeCommit() {}

    Database &m_db;

private:
    void run(const QString &statement);

    MoveTally m_tally;
    // The table's own transaction, or its savepoint in one already open.
    std::optional<DbTransaction> m_transaction;
    bool m_savepointOpen = false;
    CellBatch m_converted{0};   // write(Rows)'s rows
};

// When a fresh table's primary key is made: kept up with its rows, or built
// once over them where the engine can.
enum class KeyTiming { WithRows, AfterRows };

// A table's primary key put back after its rows could not be: its rows
// hold a key twice. Nothing of the move stays; it is run again with the key.
struct KeyAfterRowsRefused {};
// Rows of a PostgreSQL source the target refused as they were: SqlBatchMove::writeAsIs.
struct RowsAsIsRefused {};

// PostgreSQL: COPY FROM STDIN on the connection's own libpq handle. With
// KeyTiming::AfterRows, an empty table whose primary key nothing refers to
// takes its rows first and its key after them, in the same transaction, as
// a dump is restored; when the key cannot be put back, finish() throws
// KeyAfterRowsRefused.
std::unique_ptr<SqlBatchMove> postgresCopyMove(Database &db, const QString &table, const QStringList &columnNames,
                                               const QList<TargetColumn> &columns, KeyTiming key, MoveTally tally);
// SQLite: prepared INSERTs of rowsPerStatement rows on the connection's own
// sqlite3 handle.
std::unique_ptr<SqlBatchMove> sqliteInsertMove(Database &db, const QString &table, const QStringList &columnNames,
                                               int rowsPerStatement, MoveTally tally);
// Other SQL targets: prepared INSERTs of up to rowsPerStatement rows.
std::unique_ptr<SqlBatchMove> sqlInsertMove(Database &db, const QString &table, const QStringList &columnNames,
                                            int rowsPerStatement, MoveTally tally);
// Paradox and dBASE: the rows written into a fresh copy of the table that
// replaces it when the move finishes. A keyed table keeps its rows in key
// order and refuses keys it holds.
std::unique_ptr<TableMove> desktopMove(const QString &path, const desktopfiles::Layout &layout, const TablePasswords &passwords,
                                       const QString &tableName, MoveTally tally);

} // namespace vess
