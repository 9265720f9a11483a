/*
 * Covers an export before and after the writing, which is the caller's part: choose() yields a
 * confirmed file name, and reportSaved() turns the result into a message. An empty name means that
 * nothing may be written.
 */
#include "WorkbookFile.h"

#include "DocumentSteps.h"
#include "FileDialogDates.h"
#include "MessageService.h"
#include "ModalRunner.h"

#include <QFileDialog>
#include <QFileInfo>

namespace workbookfile {

QString exportedText() { return QStringLiteral("导出成功! "); }
QString failedText() { return QStringLiteral("保存文件出现异常！"); }
QString failedTitle() { return QStringLiteral("错误提示"); }

QString overwriteText(const QString &file)
{
    return QStringLiteral("文件\"%1\"已存在，\n是否覆盖？").arg(file);
}

QString choose(QWidget *window, const QString &caption)
{
    QFileDialog dialog(window, caption);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    filedialog::showDatesInProgramLocale(dialog);
    // The question below is asked through the message service, so that it
    // can be answered like every other.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("xlsx (*.xlsx)"));
    // A bare name such as "report" comes back as "report.xlsx", so the existence test below looks
    // at the name that the caller receives.
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    if (modal::exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString file = dialog.selectedFiles().first();
    // The dialog's own confirmation is switched off, so this is the one place where an existing
    // file is protected; a "no" ends the export instead of reopening the dialog.
    if (QFileInfo::exists(file)
        && !msgbox::question(window, QStringLiteral("确认"), overwriteText(file), msgbox::Icon::Question))
        return {};
    return file;
}

void reportSaved(QWidget *window, bool saved, const QString &error)
{
    if (saved)
        msgbox::info(window, docwindow::systemInfoTitle(), exportedText(), msgbox::Icon::Information);
    else
        msgbox::info(window, failedTitle(), failedText() + QLatin1Char('\n') + error, msgbox::Icon::Critical);
}

} // namespace workbookfile
