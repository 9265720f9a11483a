#include "UpsizeRun.h"

#include "EngineError.h"
#include "Frm_dialogs.h"
#include "TableSteps.h"
#include "MessageService.h"
#include "TransferReport.h"
#include "TransferRun.h"

#include <stdexcept>

namespace vess {

UpsizeHandler upsizeHandler(TOverWriteDlg &overwrite)
{
    return [&overwrite](TUpsizingForm &form) {
        if (!form.report())
            throw EngineError(QStringLiteral("No target database is open"));
        TableSteps steps(form.engine(), form.schema());
        steps.setOverwritePrompt([&overwrite](const QString &table) { return overwriteAnswerOf(overwrite.ask(table)); });
        // The rows left out are kept beside the report, whatever the working directory.
        steps.dataMove().setProblemDirectory(form.report()->privateDirectory());
        TransferRun run(form.engine().state(), form.schema(), *form.report(), steps);
        run.setProgress({[&form](int maximum) { form.setProgressMaximum(maximum); },
                         [&form](const QString &step) { form.showStep(step); },
                         [&form](int position) { form.setProgress(position); },
                         [&form](const QString &message) { msgbox::plain(&form, message); }});
        const RunOutcome outcome = run.run();
        // The form shows the report page, then this error in the error box.
        if (!outcome.completed())
            throw std::runtime_error(outcome.stoppedBy.toStdString());
    };
}

} // namespace vess
