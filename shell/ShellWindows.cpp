#include "ShellWindows.h"

#include "Entries.h"
#include "ExternalPrograms.h"
#include "Frm_append_mycompany.h"
#include "Frm_controluser.h"
#include "Frm_index.h"
#include "Frm_pwd_modify.h"
#include "Frm_tips_time.h"
#include "Tdm.h"
#include "WindowRegistry.h"

void registerShellWindows()
{
    windows::registerWindow<Tindex>();
    windows::registerWindow<Tappend_mycompany>();
    windows::registerWindow<Tcontroluser>();
    windows::registerWindow<Tpwd_modify>();
    windows::registerWindow<Ttips_time>();
    windows::registerAction(entries::dataTransferTool, [](QWidget *) { external::startDataTransferTool(); });
    windows::registerAction(entries::userManual, [](QWidget *opener) {
        external::openManual(StartupPaths::standard().configIni, opener);
    });
}
