#pragma once

#include <QString>
#include <QUrl>

class IniFile;
class QWidget;

// The programs and pages the shell hands over to: the data-transfer tool
// and the user manual.
namespace external {

// Relative to the working directory.
inline const QString dataTransferToolPath = QStringLiteral("DataBack/vessmark");

// Starts the data-transfer tool without arguments and without waiting. A
// missing program changes nothing and shows nothing; backup and restore
// start it alike.
void startDataTransferTool();

// Section "ini" of config.ini, key "MANUAL URL".
inline const QString manualUrlKey = QStringLiteral("MANUAL URL");

// The manual's address from config.ini; empty when unset or not a web or
// file address.
QUrl manualUrl(const IniFile &config);

// Opens the manual in the default browser; says so when there is no
// address or it cannot be opened.
void openManual(const QString &configIniPath, QWidget *parent);

} // namespace external
