#pragma once

#include "desktop/SourceNames.h"

#include <QString>

#include <functional>
#include <optional>

namespace vess {

// Puts a table's new files (table file, memo or blob file, and the rest of
// its set) in the place of its old ones so that at no moment the table
// reads part old and part new. The new set is gathered in a staging
// directory of its own and a journal there records the swap; then the old
// files go into the staging directory, the table file first, and the new
// ones come in, the table file last. A reader sees the old table, no table,
// or the new one; a swap cut off after its journal is completed by the next
// run into the folder or a restore from it (folderstaging::clearDeadRuns).
namespace tableswap {

// stagedTable: the new table file, its companions beside it. names: what
// the names file is to say of the table once it is in place (nothing: as it
// says). EngineError when it fails; what is half done then waits for the
// next run.
void putInPlace(const QString &stagedTable, const QString &directory, const std::optional<sourcenames::Entry> &names);

// The swap recorded in a staging directory, if any, completed.
void complete(const QString &stagingDirectory);
// The staging directories that runs no longer live left in the folder
// removed, each swap recorded there completed first; answers what could
// not be cleared.
QStringList clearDeadRuns(const QString &directory);

// Tests: called before each rename of a swap (from, to); an exception from
// it stops the swap there as a kill would.
void setRenameHook(std::function<void(const QString &from, const QString &to)> hook);

} // namespace tableswap

} // namespace vess
