/*
 * Calls the four groups' registration functions in turn, so one call registers them all.
 */
#include "PelodrinWindows.h"

#include "LookupWindows.h"
#include "PartyWindows.h"
#include "PurchasingWindows.h"
#include "ShellWindows.h"

void registerPelodrinWindows()
{
    registerShellWindows();
    registerLookupWindows();
    registerPartyWindows();
    registerPurchasingWindows();
}
