#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace vess {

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

// What the report says of a move: whether every row arrived, and how many
// rows were left out and where they are kept.
struct MoveSummary {
    bool complete = true;
    QString leftOut;   // empty when no row was left out
    // Set when the table's indexes were built in the transaction of its
    // rows; then the reason of each index the target refused, by position.
    bool indexesBuilt = false;
    QMap<int, QString> refusedIndexes = {};
};
MoveSummary summaryOf(const MoveResult &result);

// Rows read so far of the rows the source holds, after each batch.
using BatchProgress = std::function<void(qint64 rowsRead, qint64 rowsExpected)>;

} // namespace vess
