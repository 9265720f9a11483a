#pragma once

#include <QString>

namespace vess {

// A folder of desktop tables that a run writes into holds a mark from the
// run's start until the run gets to its end. A run cut off midway (killed,
// the machine down) leaves it, and a restore from the folder then says that
// its tables may not belong to one backup.
namespace incompletebackup {

// EngineError when the mark cannot be written: nothing is written then.
void mark(const QString &directory);
void unmark(const QString &directory);
bool marked(const QString &directory);
// What a restore reports of each table of a marked folder.
QString restoreText();

} // namespace incompletebackup

} // namespace vess
