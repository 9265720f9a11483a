#include "PelodrinWindows.h"

#include "LookupWindows.h"
#include "PartyWindows.h"
#include "ShellWindows.h"

void registerPelodrinWindows()
{
    registerShellWindows();
    registerLookupWindows();
    registerPartyWindows();
}
