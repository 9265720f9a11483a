/*
 * Boils a move's counts and table paths down to what the report says: whether every row arrived,
 * and one line on the rows left out.
 */
#include "move/MoveResult.h"

#include <QDir>
#include <QFileInfo>

namespace vess {

MoveSummary summaryOf(const MoveResult &r)
{
    MoveSummary summary;
    // Rows left out for their keys are rows lost too.
    summary.complete = r.problemRecords <= 0 && r.keyViolations <= 0;
    QStringList kept;
    if (!r.problemTable.isEmpty())
        kept << QStringLiteral("%1 in %2").arg(r.problemRecords).arg(QFileInfo(r.problemTable).fileName());
    if (!r.keyViolationTable.isEmpty())
        kept << QStringLiteral("%1 in %2").arg(r.keyViolations).arg(QFileInfo(r.keyViolationTable).fileName());
    // One folder is named for both tables, since ProblemTables::write() puts them in the same
    // directory; either path will do.
    if (!kept.isEmpty())
        summary.leftOut = QStringLiteral("Rows left out: %1. Folder: %2")
                              .arg(kept.join(QStringLiteral(", ")),
                                   QDir::toNativeSeparators(QFileInfo(r.problemTable.isEmpty() ? r.keyViolationTable : r.problemTable).absolutePath()));
    return summary;
}

} // namespace vess
