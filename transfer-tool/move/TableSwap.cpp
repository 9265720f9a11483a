/*
 * Swaps a table's files in a folder by renaming them, with a journal that lets a swap cut off
 * midway be finished later. putInPlace gathers the new set in a staging directory, writes the
 * journal there and then runs carryOut. complete reads such a journal back and runs the same
 * carryOut, so a first attempt and a resumed one share their steps. Until the journal is written
 * the old table's files are not touched. Files and directories are synced before the steps that
 * rely on them.
 */
#include "move/TableSwap.h"

#include "core/EngineError.h"
#include "desktop/FolderStaging.h"
#include "desktop/TableFileSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace vess::tableswap {

namespace {

// A later run finds an unfinished swap by these names, so changing one strands the journals
// already on disk.
const QString journalName = QStringLiteral("swap.json");
const QString newFolder = QStringLiteral("new");
const QString oldFolder = QStringLiteral("old");

std::mutex hookLock;
std::function<void(const QString &, const QString &)> renameHook;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void rename(const QString &from, const QString &to)
{
    // Copied under the lock but called outside it, so that a hook may itself call setRenameHook
    // without deadlock.
    std::function<void(const QString &, const QString &)> hook;
    {
        const std::lock_guard lock(hookLock);
        hook = renameHook;
    }
    if (hook)
        hook(from, to);
    // Replaces an existing target in one step, but only within one file system; across two it
    // fails and raises the error below.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw EngineError(QStringLiteral("%1 cannot be put in place of %2: %3").arg(native(from), native(to), systemError(errno)));
}

// What is renamed after this is on the disk before the rename is.
void sync(const QString &path, bool directory = false)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        throw EngineError(QStringLiteral("%1 cannot be opened: %2").arg(native(path), systemError(errno)));
    const int done = ::fsync(fd);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    // EINVAL means that this kind of file cannot be synced, which is not taken as a failure.
    if (done != 0 && error != EINVAL)
        throw EngineError(QStringLiteral("%1 cannot be written: %2").arg(native(path), systemError(error)));
}

struct Journal {
    QString directory;
    QString table;                       // the table's file in the folder
    QList<QPair<QString, QString>> add;  // staged name, name in the folder
    QStringList old;                     // the old table's files in the folder
    std::optional<sourcenames::Entry> names;
};

void write(const QString &path, const Journal &j)
{
    QJsonObject o;
    o[QStringLiteral("directory")] = j.directory;
    o[QStringLiteral("table")] = j.table;
    QJsonArray add;
    for (const auto &[staged, placed] : j.add)
        add << QJsonArray{staged, placed};
    o[QStringLiteral("new")] = add;
    o[QStringLiteral("old")] = QJsonArray::fromStringList(j.old);
    if (j.names)
        o[QStringLiteral("names")] = sourcenames::toJson(*j.names);
    // QSaveFile puts the text under the final name only at commit, so a reader finds a whole
    // journal or none.
    QSaveFile file(path);
    const QByteArray text = QJsonDocument(o).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw EngineError(QStringLiteral("%1 cannot be written: %2").arg(native(path), file.errorString()));
}

// A journal that cannot be opened counts as no swap. Text that is not JSON gives an empty object,
// which the check at the end refuses.
std::optional<Journal> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    Journal j;
    j.directory = o.value(QStringLiteral("directory")).toString();
    j.table = o.value(QStringLiteral("table")).toString();
    for (const QJsonValue &pair : o.value(QStringLiteral("new")).toArray())
        j.add << qMakePair(pair.toArray().at(0).toString(), pair.toArray().at(1).toString());
    j.old = o.value(QStringLiteral("old")).toVariant().toStringList();
    if (o.contains(QStringLiteral("names")))
        j.names = sourcenames::fromJson(o.value(QStringLiteral("names")).toObject());
    if (j.table.isEmpty() || j.add.isEmpty())
        throw EngineError(QStringLiteral("%1 is damaged: the swap it records cannot be completed").arg(native(path)));
    return j;
}

// Old files out, the table file first, so that no reader pairs it with a
// new memo; then the new ones in, the table file last. A step already done
// is passed over, so a swap cut off anywhere is completed by running this again.
void carryOut(const QString &staging, const Journal &j)
{
    const QDir folder(j.directory);
    const QDir out(QDir(staging).filePath(oldFolder));
    const QDir in(QDir(staging).filePath(newFolder));
    QStringList old = j.old;
    std::stable_partition(old.begin(), old.end(), [&](const QString &name) { return name.compare(j.table, Qt::CaseInsensitive) == 0; });
    // Both tests matter when a swap is resumed. If a.dbf is already in the old folder and the new
    // a.dbf is in place, the name exists in both, and the new file must not be moved out as if it
    // were old.
    for (const QString &name : std::as_const(old))
        if (QFileInfo::exists(folder.filePath(name)) && !QFileInfo::exists(out.filePath(name)))
            rename(folder.filePath(name), out.filePath(name));
    auto add = j.add;
    std::stable_partition(add.begin(), add.end(), [&](const auto &file) { return file.second != j.table; });
    // A staged file no longer in the new folder was placed by an earlier attempt.
    for (const auto &[staged, placed] : std::as_const(add))
        if (QFileInfo::exists(in.filePath(staged)))
            rename(in.filePath(staged), folder.filePath(placed));
    // The renames must be on disk before the names are recorded and before putInPlace deletes the
    // old files and the journal.
    sync(j.directory, true);
    if (j.names)
        sourcenames::record(j.directory, j.table, *j.names);
}

} // namespace

void setRenameHook(std::function<void(const QString &from, const QString &to)> hook)
{
    const std::lock_guard lock(hookLock);
    renameHook = std::move(hook);
}

void putInPlace(const QString &stagedTable, const QString &directory, const std::optional<sourcenames::Entry> &names)
{
    const QFileInfo info(stagedTable);
    const QDir from = info.absoluteDir();
    const QDir folder(directory);
    folderstaging::StagingDirectory swap(directory);
    const QDir in(swap.filePath(newFolder));
    if (!QDir().mkpath(in.path()) || !QDir().mkpath(swap.filePath(oldFolder)))
        throw EngineError(QStringLiteral("No room for new tables in %1").arg(native(directory)));

    Journal j;
    j.directory = folder.absolutePath();
    j.names = names;
    const QString oldTable = desktopfiles::fileIn(directory, info.fileName());
    // Without an old table the list stays empty, and carryOut only brings files in.
    j.old = oldTable.isEmpty() ? QStringList() : desktopfiles::filesOfTable(oldTable);
    // The new files take the letter case of the names they replace.
    for (const QString &name : desktopfiles::filesOfTable(stagedTable)) {
        sync(from.filePath(name));
        rename(from.filePath(name), in.filePath(name));
        const QString existing = desktopfiles::fileIn(directory, name);
        // With ORDERS.DBF in the folder, a staged orders.dbf is journaled as the pair orders.dbf,
        // ORDERS.DBF.
        const QString placed = existing.isEmpty() ? name : QFileInfo(existing).fileName();
        j.add << qMakePair(name, placed);
        // Taken from the placed name because carryOut compares it exactly with the second name of
        // each pair to bring the table file in last.
        if (name == info.fileName())
            j.table = placed;
    }
    // The journal must not reach the disk before the files it names.
    sync(in.path(), true);
    // From here on the swap is decided: whoever finds the journal completes it.
    write(swap.filePath(journalName), j);
    sync(swap.path(), true);
    // Comes before the first old file moves, so that an error in carryOut leaves the journal and
    // both sets for complete.
    swap.keep();
    carryOut(swap.path(), j);
    QDir(swap.path()).removeRecursively();
}

QStringList clearDeadRuns(const QString &directory)
{
    return folderstaging::clearDeadRuns(directory, &complete);
}

void complete(const QString &stagingDirectory)
{
    // Without a journal no old file has been moved, so there is nothing to finish.
    if (std::optional<Journal> j = read(QDir(stagingDirectory).filePath(journalName))) {
        // The folder the staging directory is in, wherever it was when the swap began.
        j->directory = QFileInfo(stagingDirectory).absolutePath();
        carryOut(stagingDirectory, *j);
    }
}

} // namespace vess::tableswap
