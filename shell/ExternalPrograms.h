#pragma once

#include <QString>
#include <QUrl>

class IniFile;
class QWidget;

// The programs and pages the shell hands over to: the data-transfer tool
// and the user manual.
namespace external {

// Relative to the working directory, else to the program's own folder.
inline const QString dataTransferToolPath = QStringLiteral("DataBack/vessmark");

// Starts the data-transfer tool without arguments and without waiting;
// backup and restore start it alike. False when the program is missing or
// does not start; nothing is shown here.
bool startDataTransferTool();

// Backup and restore for the user: starts the tool, or says that no backup
// or restore ran.
void runDataTransferTool(QWidget *parent);
inline const QString dataTransferToolMissing =
    QStringLiteral("找不到数据备份与恢复程序（DataBack/vessmark），数据备份或恢复没有进行。");

// Section "ini" of config.ini, key "MANUAL URL".
inline const QString manualUrlKey = QStringLiteral("MANUAL URL");

// The manual's address from config.ini; empty when unset or not a web or
// file address.
QUrl manualUrl(const IniFile &config);

// Opens the manual in the default browser; says so when there is no
// address or it cannot be opened.
void openManual(const QString &configIniPath, QWidget *parent);

// Section "ini" of config.ini, key "CROSS REFERENCE": the path of the outside
// model cross-reference program.
inline const QString crossReferenceKey = QStringLiteral("CROSS REFERENCE");

// The configured cross-reference program when it exists and can run; empty
// otherwise.
QString crossReferenceProgram();

// Starts it without arguments and without waiting; false when there is none
// or it does not start. Nothing is shown.
bool startCrossReference();

} // namespace external
