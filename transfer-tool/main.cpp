/*
 * Sets up the application, builds the engine, the form on top of it and the bus service on top of
 * the form, then runs the event loop; an EngineError thrown on the way becomes a message and exit
 * code 1.
 */
#include "MessageService.h"
#include "automation/AutomationService.h"
#include "core/EngineError.h"
#include "core/TransferEngine.h"
#include "core/VessmarkTexts.h"
#include "wizard/Frm_Upsizing.h"
#include "wizard/Frm_dialogs.h"
#include "wizard/UpsizeRun.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    // Stands outside the try, so the message box in the handler still has an application to run
    // in.
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationName(vess::text(vess::txt::Title));
    msgbox::setApplicationTitle(vess::text(vess::txt::Title));
    try {
        vess::TransferEngine engine(vess::EngineConfig::load());
        engine.ReadDefaultDriver();
        vess::TUpsizingForm form(engine);
        engine.setLoginPrompt([&form](const QString &alias, const QString &user) {
            return vess::TLoginDialog::ask(alias, user, &form);
        });
        vess::TOverWriteDlg overwrite(&form);
        form.setUpsizeHandler(vess::upsizeHandler(overwrite));
        // Withdrawn from the bus before the form goes.
        vess::AutomationService automation;
        vess::AutomationService::startOnSessionBus(automation, &form);
        form.show();
        return app.exec();
    } catch (const vess::EngineError &e) {
        // The form and the engine are already destroyed here, so the message has no parent.
        msgbox::error(nullptr, e.text());
        return 1;
    }
}
