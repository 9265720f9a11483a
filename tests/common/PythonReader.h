#pragma once

#include <QDebug>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs a python3 script that reads a file with a reader independent of
// ours and prints one line per row; the rows, or {failed} when it fails.
namespace pythonreader {

inline QStringList rows(const QString &script, const QString &path, const QString &failed)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        qWarning().noquote() << python.readAllStandardError();
        return {failed};
    }
    return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'));
}

} // namespace pythonreader
