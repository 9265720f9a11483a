#pragma once

#include <QString>

class QWidget;

// The steps every spreadsheet export of the finance windows shares: the save
// dialog, the question before an existing file is overwritten, and the
// message after the save.
namespace workbookfile {

QString exportedText();                         // "导出成功! "
QString failedText();                           // "保存文件出现异常！"
QString failedTitle();                          // "错误提示"
QString overwriteText(const QString &file);

// The chosen file, or empty when the user cancelled the dialog or would
// not overwrite.
QString choose(QWidget *window, const QString &caption);

// "导出成功! " after a save; the failure with its reason otherwise.
void reportSaved(QWidget *window, bool saved, const QString &error);

} // namespace workbookfile
