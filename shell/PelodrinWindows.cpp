#include "PelodrinWindows.h"

#include "LookupWindows.h"
#include "ShellWindows.h"

void registerPelodrinWindows()
{
    registerShellWindows();
    registerLookupWindows();
}
