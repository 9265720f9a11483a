#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vess {

// A folder of desktop tables that runs write into, a run's files waiting in
// directories of its own (".vessmark-XXXXXX") beside the tables.
namespace folderstaging {

// Held while a run makes, looks into or changes what the runs of a folder
// share (their staging directories, the names file): one process at a time.
class FolderLock
{
public:
    // EngineError when the folder stays locked beyond a minute.
    explicit FolderLock(const QString &directory);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    QString m_key;
    int m_fd = -1;
};

// A staging directory of a live run: locked as long as the object lives, so
// that another run leaves it alone, and removed with what it holds when the
// object goes unless kept (a swap half done waits there for the next run).
class StagingDirectory
{
public:
    // EngineError when it cannot be made.
    explicit StagingDirectory(const QString &directory);
    ~StagingDirectory();
    StagingDirectory(const StagingDirectory &) = delete;
    StagingDirectory &operator=(const StagingDirectory &) = delete;

    QString path() const { return m_path; }
    QString filePath(const QString &name) const;
    void keep() { m_keep = true; }

private:
    QString m_path;
    int m_lockFd = -1;
    bool m_keep = false;
};

// Staging directories of runs that are no longer live (killed, the machine
// down): each is handed to finish (which completes what was left half done
// there), then removed. Those of live runs stay. Answers what could not be
// cleared.
QStringList clearDeadRuns(const QString &directory, const std::function<void(const QString &staging)> &finish);

bool isStagingName(const QString &fileName);

} // namespace folderstaging

} // namespace vess
