#include "desktop/FolderStaging.h"

#include "core/EngineError.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace vess::folderstaging {

namespace {

const QString prefix = QStringLiteral(".vessmark-");
const QString lockName = QStringLiteral(".lock");

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A lock the kernel lets go when its process ends, however it ends.
bool tryLock(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

} // namespace

bool isStagingName(const QString &fileName)
{
    return fileName.startsWith(prefix);
}

namespace {

// The folder locks this thread holds: a step that holds one may call
// another that takes it.
thread_local QHash<QString, int> heldHere;

} // namespace

FolderLock::FolderLock(const QString &directory) : m_key(QDir(directory).absolutePath())
{
    if (heldHere.value(m_key) > 0) {
        ++heldHere[m_key];
        return;
    }
    m_fd = ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        throw EngineError(QStringLiteral("%1 cannot be opened: %2").arg(native(directory), systemError()));
    // Others hold it for a few renames or while they clear a dead run.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!tryLock(m_fd)) {
        // A file system without locks: runs into it must not overlap.
        if (errno != EWOULDBLOCK && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() > limit) {
            ::close(m_fd);
            throw EngineError(QStringLiteral("%1 is held by another run of Vessmark").arg(native(directory)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    heldHere[m_key] = 1;
}

FolderLock::~FolderLock()
{
    if (--heldHere[m_key] == 0) {
        heldHere.remove(m_key);
        ::close(m_fd);
    }
}

StagingDirectory::StagingDirectory(const QString &directory)
{
    const FolderLock folder(directory);
    QByteArray pattern = QFile::encodeName(QDir(directory).filePath(prefix + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(pattern.data()))
        throw EngineError(QStringLiteral("No room for new tables in %1: %2").arg(native(directory), systemError()));
    m_path = QFile::decodeName(pattern);
    m_lockFd = ::open(QFile::encodeName(filePath(lockName)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // On a file system without locks the directory is taken for live by
    // every other run, so it is never removed from under this one.
    if (m_lockFd < 0 || (!tryLock(m_lockFd) && errno == EWOULDBLOCK)) {
        const QString why = systemError();
        if (m_lockFd >= 0)
            ::close(m_lockFd);
        QDir(m_path).removeRecursively();
        throw EngineError(QStringLiteral("No room for new tables in %1: %2").arg(native(directory), why));
    }
}

StagingDirectory::~StagingDirectory()
{
    if (!m_keep)
        QDir(m_path).removeRecursively();
    ::close(m_lockFd);
}

QString StagingDirectory::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

QStringList clearDeadRuns(const QString &directory, const std::function<void(const QString &staging)> &finish)
{
    QStringList left;
    const FolderLock folder(directory);
    const QDir dir(directory);
    for (const QString &name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        // A run makes its directory and its lock under the folder's lock:
        // one without a lock file died before it began.
        const int fd = ::open(QFile::encodeName(QDir(path).filePath(lockName)).constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 && !tryLock(fd)) {
            ::close(fd);
            continue;   // live
        }
        try {
            finish(path);
            if (!QDir(path).removeRecursively())
                left << QStringLiteral("%1 cannot be removed").arg(native(path));
        } catch (const EngineError &e) {
            left << e.text();
        }
        if (fd >= 0)
            ::close(fd);
    }
    return left;
}

} // namespace vess::folderstaging
