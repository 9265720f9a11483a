#pragma once

#include <QString>
#include <QStringList>

namespace vess::desktopfiles {

// The file of that name in the directory, letter case ignored; empty when none.
QString fileIn(const QString &directory, const QString &fileName);
// The names of the files of the table at path: the table and its memo,
// index and validity files.
QStringList filesOfTable(const QString &path);

} // namespace vess::desktopfiles
