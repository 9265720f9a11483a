/*
 * Fills the window registry with one call per subsystem, which has to happen before a window is
 * created by its name.
 */
#include "PelodrinWindows.h"

#include "FinanceWindows.h"
#include "LookupWindows.h"
#include "PartyWindows.h"
#include "PurchasingWindows.h"
#include "SalesWindows.h"
#include "ShellWindows.h"
#include "StockMovesWindows.h"

void registerPelodrinWindows()
{
    registerShellWindows();
    registerLookupWindows();
    registerPartyWindows();
    registerPurchasingWindows();
    registerSalesWindows();
    registerStockMoveWindows();
    registerFinanceWindows();
}
