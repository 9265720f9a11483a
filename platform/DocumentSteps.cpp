#include "DocumentSteps.h"

#include "DocumentWindowParts.h"
#include "GridCells.h"
#include "LineTarget.h"
#include "OutcomeMessage.h"
#include "Sql.h"
#include "StringGrid.h"
#include "UnsavedChanges.h"

#include <QDialog>

namespace docwindow {

QString systemInfoTitle()
{
    return QStringLiteral("系统信息");
}

QString noLinesText()
{
    return QStringLiteral("请填写信息，然后在保存! ");
}

bool readLines(QWidget *window, StringGrid *grid, int count, const std::function<void(int row)> &readRow)
{
    for (int row = 1; row <= count; ++row) {
        try {
            readRow(row);
        } catch (const InvalidCell &e) {
            msgbox::error(window, e.message());
            grid->setCurrentCell(e.column(), row);
            return false;
        }
    }
    return true;
}

bool refuseDroppedLines(QWidget *window, StringGrid *grid, const GridLines::RowTest &complete,
                        const std::function<void()> &makeEditable)
{
    const QList<int> dropped = grid->lines().droppedRows(complete);
    if (dropped.isEmpty())
        return false;
    msgbox::plain(window, QStringLiteral("请把信息填写完整,才能进行保存。"));
    makeEditable();
    grid->setFocus();
    grid->setCurrentCell(grid->lines().keyColumn(), dropped.first());
    return true;
}

bool removeDraft(QWidget *window, const StringGrid *grid, const std::function<DocumentOutcome()> &remove,
                 msgbox::Icon icon, const QString &questionTitle, const QString &question)
{
    if (!grid->lines().holdsLine(1)) {
        msgbox::info(window, systemInfoTitle(), QStringLiteral("请保存后在删除! "));
        return false;
    }
    if (!msgbox::question(window, questionTitle, question, icon))
        return false;
    const DocumentOutcome outcome = remove();
    showOutcome(window, outcome);
    return outcome.ok;
}

bool confirmAbandon(QWidget *window, msgbox::Icon icon)
{
    return msgbox::question(window, QStringLiteral("提示"), QStringLiteral("确认要放弃记录吗？"), icon);
}

bool confirmClose(QWidget *window, bool unsaved, msgbox::Icon icon)
{
    return !unsaved || msgbox::question(window, QStringLiteral("确认"), QStringLiteral("你确认不保存记录吗？"), icon);
}

bool confirmLoadOver(QWidget *window, bool unsaved, msgbox::Icon icon)
{
    return confirmClose(window, unsaved, icon);
}

bool confirmReplaceLine(QWidget *dialog, const LineTarget &target)
{
    return !target.holdsLine(target.targetRow())
           || msgbox::question(dialog, QStringLiteral("警告！"), QStringLiteral("该行已有数据，是否替换？"),
                               msgbox::Icon::Question);
}

void writeLineAndClose(QDialog *dialog, LineTarget &target, const QStringList &cells, const QString &doneText)
{
    if (!confirmReplaceLine(dialog, target))
        return;
    target.writeLine(cells);
    msgbox::info(dialog, systemInfoTitle(), doneText);
    dialog->accept();
}

std::optional<report::ReportData> readForPrint(QWidget *window, const std::function<report::ReportData()> &read,
                                               const QString &missingText)
{
    report::ReportData data;
    try {
        data = read();
    } catch (const DbError &e) {
        msgbox::error(window, e);
        return std::nullopt;
    }
    if (data.rows.isEmpty()) {
        msgbox::info(window, systemInfoTitle(), missingText);
        return std::nullopt;
    }
    return data;
}

bool saveLines(QWidget *window, StringGrid *grid, UnsavedChanges &changes, QLabel *busyPanel, const SaveSteps &steps)
{
    grid->setFocus();
    const int count = compactLines(grid, changes, steps.complete);
    const DocumentOutcome refusal = steps.read(count);
    if (!refusal.ok) {
        showOutcome(window, refusal);
        return false;
    }
    if (refuseDroppedLines(window, grid, steps.complete, steps.makeEditable))
        return false;
    if (steps.ask && !steps.question.isEmpty()
        && !msgbox::question(window, steps.questionTitle, steps.question, steps.icon))
        return false;
    DocumentOutcome outcome;
    {
        Busy busy(busyPanel);
        outcome = steps.save();
    }
    if (!outcome.ok) {
        showOutcome(window, outcome);
        return false;
    }
    steps.saved();
    if (steps.ask)
        showOutcome(window, outcome);
    return true;
}

bool postSaved(QWidget *window, QLabel *busyPanel, const PostSteps &steps)
{
    if (steps.unsaved && !steps.save())
        return false;
    if (steps.check) {
        const DocumentOutcome refusal = steps.check();
        if (!refusal.ok) {
            showOutcome(window, refusal);
            return false;
        }
    }
    if (!steps.question.isEmpty() && !msgbox::question(window, steps.questionTitle, steps.question, steps.icon))
        return false;
    if (steps.confirm && !steps.confirm())
        return false;
    DocumentOutcome outcome;
    {
        Busy busy(busyPanel);
        outcome = steps.post();
    }
    showOutcome(window, outcome);
    return outcome.ok;
}

} // namespace docwindow
