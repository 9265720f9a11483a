/*
 * Asks for a file name, settles any overwrite, has the report write its copy and then tells the
 * user how many characters the copy could not hold. The report fixes the target name before
 * anything is checked, so the question, the write and the last message speak of one file.
 * Cancelling the save dialog or declining to replace the file ends it with nothing written.
 */
#include "wizard/Frm_ReportSave.h"

#include "MessageService.h"
#include "ModalRunner.h"
#include "core/EngineError.h"
#include "core/VessmarkTexts.h"
#include "report/TransferReport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace vess {

namespace {

// "dBASE Tables|*.dbf" as a Qt name filter: "dBASE Tables (*.dbf)".
QString qtFilter(const QString &filter)
{
    // Text without exactly one bar is passed through unchanged, as it gives no pair of label and
    // pattern.
    const QStringList parts = filter.split(QLatin1Char('|'));
    return parts.size() == 2 ? QStringLiteral("%1 (%2)").arg(parts.at(0), parts.at(1)) : filter;
}

} // namespace

void RptWriteBtnClick(QWidget *parent, const TransferReport &report)
{
    const QString title = text(txt::Title);
    QFileDialog SaveReportDlg(parent, title);
    SaveReportDlg.setObjectName(QStringLiteral("SaveReportDlg"));
    SaveReportDlg.setOption(QFileDialog::DontUseNativeDialog);
    // The question below names the file as it will be written, with the
    // extension of its format.
    SaveReportDlg.setOption(QFileDialog::DontConfirmOverwrite);
    SaveReportDlg.setAcceptMode(QFileDialog::AcceptSave);
    SaveReportDlg.setNameFilter(qtFilter(report.fileFilter()));
    SaveReportDlg.setDefaultSuffix(report.copyExtension());
    if (modal::exec(SaveReportDlg) != QDialog::Accepted || SaveReportDlg.selectedFiles().isEmpty())
        return;
    // copyTo() puts the name through copyTarget() again, so copyTarget() must leave a name it has
    // already made as it is; otherwise the question would name another file.
    const QString target = report.copyTarget(SaveReportDlg.selectedFiles().first());
    if (QFileInfo::exists(target)
        && !msgbox::question(parent, title,
                             QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(target))))
        return;
    try {
        report.copyTo(target);
    } catch (const EngineError &e) {
        msgbox::info(parent, title, e.text(), msgbox::Icon::Information);
        return;
    }
    if (const int lost = report.unstorableInCopy(); lost > 0)
        msgbox::info(parent, title,
                     QStringLiteral("%1 character(s) of the report cannot be stored in the character set %2; "
                                    "%3 holds \"?\" in their place.")
                         .arg(lost)
                         .arg(report.characterSet(), QDir::toNativeSeparators(target)),
                     msgbox::Icon::Warning);
}

} // namespace vess
