#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class LineTarget;
class QDialog;
class QWidget;
class StringGrid;

// What the document windows and their line dialogs share below the document
// editor: reading the typed lines, and writing a line dialog's line into
// its window. Each shows its own boxes.
namespace docwindow {

QString systemInfoTitle();  // "系统信息"
QString noLinesText();      // there are no lines to save, print or post

// Reads rows 1 to count with readRow. A cell that is not what its column
// holds is shown to the user and made current; false then.
bool readLines(QWidget *window, StringGrid *grid, int count, const std::function<void(int row)> &readRow);

// A line about to go into the target's row that already holds one: whether
// the user lets it be replaced. True at once for a free row.
bool confirmReplaceLine(QWidget *dialog, const LineTarget &target);

// 确定 of a line dialog once its line is checked: asks before replacing a
// line already in the target's row, writes the cells there, tells doneText
// and closes the dialog accepted. A user who keeps the old line leaves the
// dialog open with nothing written.
void writeLineAndClose(QDialog *dialog, LineTarget &target, const QStringList &cells, const QString &doneText);

} // namespace docwindow
