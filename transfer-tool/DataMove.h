#pragma once

#include "TableSchema.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vess {

class TransferEngine;

// What moving one table's rows did.
struct MoveResult {
    int movedRecords = 0;
    int problemRecords = 0;   // rows left out: a value the target cannot take, or the row failed
    int keyViolations = 0;    // rows whose key the target already holds; left out
    int changedRecords = 0;   // always 0: no value is cut or replaced on the way
    int unencodableTexts = 0; // texts the target's character set cannot hold (their rows are problems)
    QStringList problems;     // one line per row left out: "Row n: why"
    // The problem tables written for this move; empty when none was needed.
    QString problemTable;
    QString keyViolationTable;
};

// What the report says of a move: whether every row arrived but for key
// violations, and how many rows were left out and where they are kept.
struct MoveSummary {
    bool complete = true;
    QString leftOut;   // empty when no row was left out
};
MoveSummary summaryOf(const MoveResult &result);

// Rows read so far of the rows the source holds, after each batch.
using BatchProgress = std::function<void(qint64 rowsRead, qint64 rowsExpected)>;

// Copies a table's rows from the source into the target table of its
// mapping: the source is read forward once, each row converted for its
// target column, and the rows go in batches (of a number of rows and of
// bytes, whichever is reached first) by the target's own bulk path
// (PostgreSQL: COPY; SQLite: multi-row INSERTs; other SQL targets: prepared
// INSERTs; Paradox: pxlib; dBASE: our writer, from a SQLite source value
// by value into the records' bytes), on SQL targets inside one
// transaction. A row the target cannot take is left out and written, with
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
    MoveResult move(const TTableMapping &table, const BatchProgress &progress = {});

private:
    TransferEngine &m_engine;
    int m_batchSize = 0;
    qint64 m_batchBytes = 4 << 20;
    QString m_problemDirectory;
};

} // namespace vess
