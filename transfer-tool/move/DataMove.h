#pragma once

#include "desktop/SourceNames.h"

#include "core/TableSchema.h"
#include "move/MoveResult.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vess {

class TransferEngine;
// When a fresh table's primary key is made: TableMoves.h.
enum class KeyTiming;
struct LastStatement;

// A table the target held before the run, replaced by the move only once
// every new row is in: a run cut off midway leaves it with its old rows.
struct TableReplacement {
    // SQL targets: the statements that drop the table and make it anew, run
    // in the rows' transaction before the rows.
    QStringList statements;
    // Desktop targets: the new, empty table made beside the folder; the rows
    // go into it, and it takes the old table's place, and names the entry of
    // the folder's names file.
    QString stagedTable;
    std::optional<sourcenames::Entry> names;
};

// Copies a table's rows from the source into the target table of its
// mapping: the source is read forward once, each row converted for its
// target column, and the rows go in batches (of a number of rows and of
// bytes, whichever is reached first) by the target's own bulk path
// (PostgreSQL: COPY, into an empty table whose primary key nothing refers
// to before its key; SQLite: multi-row INSERTs; other SQL targets: prepared
// INSERTs; Paradox: pxlib; dBASE: our writer, from a SQLite source value
// by value into the records' bytes), on SQL targets inside one
// transaction. Between SQLite and PostgreSQL each column's conversion is
// chosen once for the table and the values go without a QVariant each,
// read and converted on a thread of their own while the batch before is
// written. A row the target cannot take is left out and written, with
// its reason, to the problem table "problems" (a key the target holds
// already: "keyviol"), never changed to fit.
class DataMove
{
public:
    explicit DataMove(TransferEngine &engine);
    // A move on another engine with the settings of this one.
    DataMove(TransferEngine &engine, const DataMove &settings)
        : m_engine(engine), m_batchSize(settings.m_batchSize), m_batchBytes(settings.m_batchBytes),
          m_problemDirectory(settings.m_problemDirectory) {}

    // Rows per batch; without it each target kind takes its own.
    void setBatchSize(int rows) { m_batchSize = qMax(1, rows); }
    // Bytes of source values a batch holds at most, however wide its rows:
    // a batch ends at whichever of the two limits comes first.
    void setBatchBytes(qint64 bytes) { m_batchBytes = qMax<qint64>(1, bytes); }
    // Where the problem tables go: by default the target directory for
    // desktop targets, else the working directory.
    void setProblemDirectory(const QString &directory) { m_problemDirectory = directory; }
    QString problemDirectory() const;

    // Throws EngineError for what stops the whole move (a table that cannot
    // be opened, a lost connection); then the target keeps its former rows.
    // SQL targets: last (the table's indexes) run at the end of the rows'
    // transaction, each telling whether the target refused it.
    MoveResult move(const TTableMapping &table, const BatchProgress &progress = {},
                    const TableReplacement *replacing = nullptr, QList<LastStatement> *last = nullptr);

private:
    // Empty when the move is to go again the way key and asIs then say: the
    // rows held a key twice and the key was to come after them, or the
    // target refused the rows as the source wrote them.
    std::optional<MoveResult> moveOnce(const TTableMapping &table, const BatchProgress &progress, const TableReplacement *replacing,
                                       QList<LastStatement> *last, KeyTiming &key, bool &asIs);

    TransferEngine &m_engine;
    int m_batchSize = 0;
    qint64 m_batchBytes = 4 << 20;
    QString m_problemDirectory;
};

} // namespace vess
