#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <csignal>
#include <sys/types.h>

namespace testdb {

// The test server's postmaster and every process it started.
inline QList<qint64> serverProcesses()
{
    QFile pidFile(qEnvironmentVariable("PELODRIN_TEST_PGHOST") + QStringLiteral("/data/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return {};
    const qint64 postmaster = pidFile.readLine().trimmed().toLongLong();
    if (postmaster <= 0)
        return {};
    QList<qint64> pids{postmaster};
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == postmaster)
            pids << entry.toLongLong();
    }
    return pids;
}

// Processes of the test server stopped (SIGSTOP) while this lives, as a
// server or a session that hangs. They go on (SIGCONT) when this ends,
// whatever the test did, and at the latest after thawSeconds: a process of
// its own wakes them then, should the test process stand still or die.
class StoppedProcesses
{
public:
    explicit StoppedProcesses(const QList<qint64> &pids, int thawSeconds = 40)
        : m_pids(pids)
    {
        if (m_pids.isEmpty())
            return;
        QStringList thaw{QStringLiteral("-c"),
                         QStringLiteral("trap 'kill $s; exit' TERM; sleep %1 & s=$!; wait $s; kill -CONT \"$@\"")
                             .arg(thawSeconds),
                         QStringLiteral("thaw")};
        for (qint64 pid : m_pids)
            thaw << QString::number(pid);
        QProcess thawer;
        thawer.setProgram(QStringLiteral("/bin/sh"));
        thawer.setArguments(thaw);
        thawer.setStandardOutputFile(QProcess::nullDevice());
        thawer.setStandardErrorFile(QProcess::nullDevice());
        thawer.startDetached(&m_thawer);
        for (qint64 pid : m_pids)
            ::kill(pid_t(pid), SIGSTOP);
    }
    ~StoppedProcesses()
    {
        for (qint64 pid : m_pids)
            ::kill(pid_t(pid), SIGCONT);
        if (m_thawer > 0)
            ::kill(pid_t(m_thawer), SIGTERM);
    }
    StoppedProcesses(const StoppedProcesses &) = delete;
    StoppedProcesses &operator=(const StoppedProcesses &) = delete;

    bool stopped() const { return !m_pids.isEmpty(); }

private:
    QList<qint64> m_pids;
    qint64 m_thawer = 0;
};

} // namespace testdb
