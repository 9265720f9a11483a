/*
 * Fills the window registry with the shell's windows, by type, and with actions, by entry name. An
 * action is a function that gets the opening widget and runs only when its entry is called;
 * registering it does no work on the database.
 */
#include "ShellWindows.h"

#include "Entries.h"
#include "ExternalPrograms.h"
#include "Frm_about.h"
#include "Frm_append_mycompany.h"
#include "Frm_controluser.h"
#include "Frm_index.h"
#include "Frm_kimage.h"
#include "Frm_pwd_modify.h"
#include "Frm_sofeupdate.h"
#include "Frm_tips_time.h"
#include "SystemInitSteps.h"
#include "Tdm.h"
#include "WindowRegistry.h"

void registerShellWindows()
{
    windows::registerWindow<Tindex>();
    windows::registerWindow<Tappend_mycompany>();
    windows::registerWindow<Tcontroluser>();
    windows::registerWindow<Tpwd_modify>();
    windows::registerWindow<Ttips_time>();
    windows::registerWindow<Tabout>();
    windows::registerWindow<Tsofeupdate>();
    windows::registerWindow<Tkimage1>();
    windows::registerWindow<Tkimage2>();
    windows::registerWindow<Tkimage3>();
    windows::registerWindow<Tkimage4>();
    windows::registerWindow<Tkimage5>();
    windows::registerWindow<Tkimage6>();
    windows::registerWindow<Tkimage8>();
    windows::registerAction(entries::dataTransferTool, [](QWidget *opener) { external::runDataTransferTool(opener); });
    // The initialisation works on the data module's database.
    windows::registerAction(entries::systemInit, [](QWidget *opener) {
        // dm is read when the action runs, not at registration, so the data module may be created
        // later; while dm is still null the action does nothing.
        if (dm)
            systeminit::emptyAfterQuestions(dm->Database1, opener, true);
    });
    // The same two questions as above, but no progress dialog.
    windows::registerAction(entries::systemInitQuiet, [](QWidget *opener) {
        if (dm)
            systeminit::emptyAfterQuestions(dm->Database1, opener, false);
    });
    windows::registerAction(entries::systemInitFlags, [](QWidget *opener) {
        if (dm)
            systeminit::markAfterQuestion(dm->Database1, opener);
    });
    // The path of config.ini is worked out anew at each call.
    windows::registerAction(entries::userManual, [](QWidget *opener) {
        external::openManual(StartupPaths::standard().configIni, opener);
    });
}
