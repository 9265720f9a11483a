#include "wizard/UpsizeRun.h"

#include "MessageService.h"
#include "core/EngineError.h"
#include "move/TableSteps.h"
#include "move/TransferRun.h"
#include "report/TransferReport.h"
#include "wizard/Frm_dialogs.h"

#include <QEventLoop>
#include <QThread>

#include <memory>
#include <stdexcept>

namespace vess {

namespace {

// Runs f on the window's thread and waits for it.
void onWindow(QObject *window, const std::function<void()> &f)
{
    QMetaObject::invokeMethod(window, f, Qt::BlockingQueuedConnection);
}

// The run on the calling thread, over connections opened there.
RunOutcome runWithOwnConnections(TUpsizingForm &form, TOverWriteDlg &overwrite, RunSignals &told)
{
    const std::unique_ptr<TransferEngine> engine = form.engine().openWorker();
    TableSteps steps(*engine, form.schema());
    steps.setOverwritePrompt([&](const QString &table) {
        OverwriteAnswer answer = OverwriteAnswer::Cancel;
        onWindow(&form, [&] { answer = overwriteAnswerOf(overwrite.ask(table)); });
        return answer;
    });
    // The rows left out are kept beside the report, whatever the working directory.
    steps.dataMove().setProblemDirectory(form.report()->privateDirectory());
    TransferRun run(engine->state(), form.schema(), *form.report(), steps);
    run.setWorkers(steps.parallelWorkers(), [&steps] { return steps.openWorker(); });
    run.setProgress({[&told](int maximum) { emit told.started(maximum); },
                     [&told](const QString &step) { emit told.step(step); },
                     [&told](int position) { emit told.advanced(position); },
                     [&form](const QString &message) { onWindow(&form, [&] { msgbox::plain(&form, message); }); }});
    const RunOutcome outcome = run.execute();
    // The report's table was opened by the window's thread, which writes it.
    onWindow(&form, [&run] { run.writeReport(); });
    return outcome;
}

} // namespace

UpsizeHandler upsizeHandler(TOverWriteDlg &overwrite)
{
    return [&overwrite](TUpsizingForm &form) {
        if (!form.report())
            throw EngineError(QStringLiteral("No target database is open"));
        RunSignals told;
        QObject::connect(&told, &RunSignals::started, &form, &TUpsizingForm::setProgressMaximum, Qt::QueuedConnection);
        QObject::connect(&told, &RunSignals::step, &form, &TUpsizingForm::showStep, Qt::QueuedConnection);
        QObject::connect(&told, &RunSignals::advanced, &form, &TUpsizingForm::setProgress, Qt::QueuedConnection);
        RunOutcome outcome;
        QString failure;
        std::unique_ptr<QThread> thread(QThread::create([&] {
            try {
                outcome = runWithOwnConnections(form, overwrite, told);
            } catch (const EngineError &e) {
                failure = e.text();
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
        }));
        // The window's events go on while the run works: it paints, answers
        // and shows the progress the run sends.
        QEventLoop loop;
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        thread->start();
        loop.exec();
        thread->wait();
        if (failure.isEmpty() && !outcome.completed())
            failure = outcome.stoppedBy;
        // The form shows the report page, then this error in the error box.
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
    };
}

} // namespace vess
