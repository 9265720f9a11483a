/*
 * Starts outside programs detached and opens the manual through the desktop's own handler. The
 * start functions only return success or failure, while runDataTransferTool and openManual turn a
 * failure into a message for the user.
 */
#include "ExternalPrograms.h"

#include "IniFile.h"
#include "MessageService.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace external {

bool startDataTransferTool()
{
    QString program = QDir::current().absoluteFilePath(dataTransferToolPath);
    if (!QFileInfo(program).isExecutable())
        program = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(dataTransferToolPath);
    // The second test covers the fallback path as well. True means the process was launched, not
    // that a backup or restore succeeded.
    return QFileInfo(program).isExecutable() && QProcess::startDetached(program, {});
}

void runDataTransferTool(QWidget *parent)
{
    if (!startDataTransferTool())
        msgbox::info(parent, QStringLiteral("系统信息"), dataTransferToolMissing, msgbox::Icon::Warning);
}

QUrl manualUrl(const IniFile &config)
{
    const QUrl url(config.value(QStringLiteral("ini"), manualUrlKey).trimmed(), QUrl::StrictMode);
    // Only pages: an address of another scheme could start a program.
    const QString scheme = url.scheme().toLower();
    // A bare "manual.html" parses with an empty scheme and is rejected here, so the address must
    // be written with its scheme.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("file")))
        return {};
    return url;
}

void openManual(const QString &configIniPath, QWidget *parent)
{
    const QUrl url = manualUrl(IniFile::load(configIniPath));
    if (url.isEmpty()) {
        msgbox::plain(parent, QStringLiteral("没有设置使用手册的网址（config.ini 的 [ini] MANUAL URL）。"));
        return;
    }
    if (!QDesktopServices::openUrl(url))
        msgbox::plain(parent, QStringLiteral("无法打开使用手册：") + url.toString());
}

QString crossReferenceProgram()
{
    const IniFile config = IniFile::load(QCoreApplication::applicationDirPath() + QStringLiteral("/config.ini"));
    const QString path = config.value(QStringLiteral("ini"), crossReferenceKey).trimmed();
    // A folder can count as executable too, hence the isFile test. A relative path is resolved
    // against the working directory, not the folder of config.ini.
    return !path.isEmpty() && QFileInfo(path).isExecutable() && QFileInfo(path).isFile() ? path : QString();
}

bool startCrossReference()
{
    const QString program = crossReferenceProgram();
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

} // namespace external
