/*
 * Reads typed grid rows through a caller's function and puts a finished dialog line into its
 * target row. Either path stops at the first obstacle, a bad cell or an old line the user keeps,
 * and leaves the user where the input can be changed.
 */
#include "DocumentSteps.h"

#include "GridCells.h"
#include "LineTarget.h"
#include "MessageService.h"
#include "StringGrid.h"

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
    // Starts at row 1, so a count of 0 reads nothing and still returns true.
    for (int row = 1; row <= count; ++row) {
        try {
            readRow(row);
        } catch (const InvalidCell &e) {
            msgbox::error(window, e.message());
            // The exception carries only the column; the row comes from the loop, and rows after
            // it are not read.
            grid->setCurrentCell(e.column(), row);
            return false;
        }
    }
    return true;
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

} // namespace docwindow
