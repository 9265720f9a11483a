/*
 * Asks the user, then runs one method of SystemInitialisation and reports a failure. Both entry
 * points end in runWith, which takes the method as a member pointer, so the progress dialog and
 * the error handling exist once. A refused question returns before the database is touched.
 */
#include "SystemInitSteps.h"

#include "MessageService.h"
#include "Sql.h"
#include "SystemInitProgress.h"
#include "SystemInitialisation.h"

#include <QApplication>
#include <QPointer>

namespace systeminit {
namespace {

using Run = void (SystemInitialisation::*)();

void runWith(Database &db, QWidget *opener, bool withProgress, Run run)
{
    // The dialog deletes itself when closed; the QPointer then turns null, which the handlers
    // below test.
    QPointer<TSystemInitProgress> progress;
    if (withProgress) {
        progress = new TSystemInitProgress(opener ? opener->window() : nullptr);
        progress->start();
        progress->show();
        // User input is held back, so no click can start a second run before this one begins.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); // seen while a large table is emptied
    }
    try {
        // After a success the dialog is left open and closes by its own timer.
        SystemInitialisation initialisation(db);
        (initialisation.*run)();
    } catch (const DbError &e) {
        // No gauge running on after a failure: it would read as success.
        if (progress)
            progress->close();
        msgbox::error(opener, QString::fromUtf8(failureText), e);
    } catch (const SystemInitialisation::MissingTable &e) {
        if (progress)
            progress->close();
        msgbox::error(opener, QString::fromUtf8(failureText) + e.text());
    }
}

} // namespace

void emptyAfterQuestions(Database &db, QWidget *opener, bool withProgress)
{
    if (!msgbox::question(opener, QStringLiteral("系统信息"),
                          QStringLiteral("确认要进行系统初始化吗?请谨慎使用此功能,数据库不可恢复!"),
                          msgbox::Icon::Information))
        return;
    if (!msgbox::question(opener, QStringLiteral("提示信息"), QStringLiteral("确认要进行系统初始化吗?!"),
                          msgbox::Icon::Information))
        return;
    runWith(db, opener, withProgress, &SystemInitialisation::emptyTables);
}

void markAfterQuestion(Database &db, QWidget *opener)
{
    if (!msgbox::question(opener, QStringLiteral("确认"), QStringLiteral("你确认要进行系统初始化吗？"),
                          msgbox::Icon::Information))
        return;
    runWith(db, opener, true, &SystemInitialisation::markFlagTables);
}

} // namespace systeminit
