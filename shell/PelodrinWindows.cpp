#include "PelodrinWindows.h"

#include "ShellWindows.h"

void registerPelodrinWindows()
{
    registerShellWindows();
}
