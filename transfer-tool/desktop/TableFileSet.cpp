/*
 * Finds files in a directory by name without regard to letter case, also where the file system
 * tells cases apart. The set of files that make up a table is found by comparing base names and by
 * suffixes taken from the registered desktop formats.
 */
#include "desktop/TableFileSet.h"

#include "desktop/DesktopFormat.h"
#include "drivers/Drivers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vess::desktopfiles {

QString fileIn(const QString &directory, const QString &fileName)
{
    const QDir dir(directory);
    for (const QString &name : dir.entryList(QDir::Files))
        if (name.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

QStringList filesOfTable(const QString &path)
{
    // Built once, on first use. mid(1) drops the extension's leading dot, because
    // QFileInfo::suffix() returns "db" and not ".db". The companion suffixes go in unescaped, so
    // they are read as regular expressions.
    static const QRegularExpression own = [] {
        QStringList suffixes;
        for (const DriverDesc *d : drivers::desktopFormats())
            suffixes << d->desktop->extension().mid(1) << d->desktop->companionSuffixes();
        return QRegularExpression(QStringLiteral("^(%1)$").arg(suffixes.join(QLatin1Char('|'))),
                                  QRegularExpression::CaseInsensitiveOption);
    }();
    const QFileInfo info(path);
    QStringList names;
    for (const QString &name : info.absoluteDir().entryList(QDir::Files)) {
        const QFileInfo file(name);
        // Only the last dot splits a name, so "a.b.db" has the base "a.b" and does not belong to
        // table "a".
        if (file.completeBaseName().compare(info.completeBaseName(), Qt::CaseInsensitive) == 0 && own.match(file.suffix()).hasMatch())
            names << name;
    }
    return names;
}

} // namespace vess::desktopfiles
