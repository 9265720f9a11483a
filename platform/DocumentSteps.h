#pragma once

#include "DocumentOutcome.h"
#include "GridLines.h"
#include "MessageService.h"
#include "report/ReportData.h"

#include <QString>

#include <functional>
#include <optional>

class LineTarget;
class QDialog;
class QLabel;
class QWidget;
class StringGrid;
namespace docwindow {
class UnsavedChanges;
}

// The steps of the document windows that do not depend on the document:
// reading the typed lines, refusing a save that would drop lines, deleting,
// abandoning, closing, reading a saved draft for printing, and posting what
// was saved. Each shows its own boxes; the document's part comes in as
// callbacks.
namespace docwindow {

QString systemInfoTitle();  // "系统信息"
QString noLinesText();      // there are no lines to save, print or post

// Reads rows 1 to count with readRow. A cell that is not what its column
// holds is shown to the user and made current; false then.
bool readLines(QWidget *window, StringGrid *grid, int count, const std::function<void(int row)> &readRow);

// A line the save would leave out is refused, never dropped: the user is
// told, makeEditable opens the grid, and the first such line's model cell is
// made current. True when refused.
bool refuseDroppedLines(QWidget *window, StringGrid *grid, const GridLines::RowTest &complete,
                        const std::function<void()> &makeEditable);

// 删除: a document without lines is not deleted; otherwise, after the
// question, remove() deletes the saved draft and what it reports is shown.
// True when deleted.
bool removeDraft(QWidget *window, const StringGrid *grid, const std::function<DocumentOutcome()> &remove,
                 msgbox::Icon icon = msgbox::Icon::Question, const QString &questionTitle = QStringLiteral("提示"),
                 const QString &question = QStringLiteral("确认要删除记录吗？"));

// 放弃: whether the user lets the document go.
bool confirmAbandon(QWidget *window, msgbox::Icon icon = msgbox::Icon::Question);

// Closing: a window holding unsaved work asks first. True when it may close.
bool confirmClose(QWidget *window, bool unsaved, msgbox::Icon icon = msgbox::Icon::Question);

// Loading a saved draft over unsaved work asks the question of closing
// first. True when the draft may replace what the window shows.
bool confirmLoadOver(QWidget *window, bool unsaved, msgbox::Icon icon = msgbox::Icon::Question);

// A line about to go into the target's row that already holds one: whether
// the user lets it be replaced. True at once for a free row.
bool confirmReplaceLine(QWidget *dialog, const LineTarget &target);

// 确定 of a line dialog once its line is checked: asks before replacing a
// line already in the target's row, writes the cells there, tells doneText
// and closes the dialog accepted. A user who keeps the old line leaves the
// dialog open with nothing written.
void writeLineAndClose(QDialog *dialog, LineTarget &target, const QStringList &cells, const QString &doneText);

// The saved draft for printing. A database error is shown; a draft no
// longer there (posted or deleted at another workstation) is told with
// missingText. Nothing in both cases.
std::optional<report::ReportData> readForPrint(QWidget *window, const std::function<report::ReportData()> &read,
                                               const QString &missingText);

struct SaveSteps {
    bool ask = true;                                // 保存 asks and reports; the save before a posting does neither
    GridLines::RowTest complete;                    // a line the save keeps
    std::function<DocumentOutcome(int count)> read; // reads and checks lines 1 to count; a refusal
                                                    // without text was shown already
    std::function<void()> makeEditable;             // opens the grid to a line the save would drop
    QString questionTitle;
    QString question;                               // empty: saved without asking
    msgbox::Icon icon = msgbox::Icon::Question;
    std::function<DocumentOutcome()> save;          // the save itself
    std::function<void()> saved;                    // shows what was saved
};

// Saving the lines of a window as a draft: the gaps closed, the lines read
// and checked, a line the save would drop refused, the question, the save
// with the busy panel, then what was saved shown. True when saved.
bool saveLines(QWidget *window, StringGrid *grid, UnsavedChanges &changes, QLabel *busyPanel, const SaveSteps &steps);

struct PostSteps {
    bool unsaved = false;                   // the window shows what is not saved yet
    std::function<bool()> save;             // saves it; false: nothing is posted
    std::function<DocumentOutcome()> check; // the posting's checks on the saved draft, rolled back
    QString questionTitle;                  // asked after the checks, when there is a question
    QString question;
    msgbox::Icon icon = msgbox::Icon::Question;
    std::function<bool()> confirm;          // after the save; false: nothing is posted
    std::function<DocumentOutcome()> post;  // posts the saved draft
};

// Posting takes the saved draft, so what the window shows is saved first.
// A posting the checks would refuse is refused before anyone is asked. The
// busy panel shows while it posts; what the posting reports is shown. True
// when posted.
bool postSaved(QWidget *window, QLabel *busyPanel, const PostSteps &steps);

} // namespace docwindow
