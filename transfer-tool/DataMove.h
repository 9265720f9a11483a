#pragma once

#include "TableSchema.h"

#include <QString>
#include <QStringList>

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

// Copies a table's rows from the source into the target table of its
// mapping: desktop tables are read with their language driver, SQL tables
// by column name; texts go to the target in its language driver's character
// set, values into SQL as bound parameters in batches inside one
// transaction. A row the target cannot take is left out and written, with
// its reason, to the problem table "problems" (a key the target holds
// already: "keyviol"), never changed to fit.
class DataMove
{
public:
    explicit DataMove(TransferEngine &engine);

    void setBatchSize(int rows) { m_batchSize = qMax(1, rows); }
    // Where the problem tables go: by default the target directory for
    // desktop targets, else the working directory.
    void setProblemDirectory(const QString &directory) { m_problemDirectory = directory; }
    QString problemDirectory() const;

    // Throws EngineError for what stops the whole move (a table that cannot
    // be opened, a lost connection); then the target keeps its former rows.
    MoveResult move(const TTableMapping &table);

private:
    TransferEngine &m_engine;
    int m_batchSize = 500;
    QString m_problemDirectory;
};

} // namespace vess
