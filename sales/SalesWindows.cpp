#include "SalesWindows.h"

#include "Frm_returnsell.h"
#include "Frm_sell.h"
#include "WindowRegistry.h"

void registerSalesWindows()
{
    windows::registerWindow<Tsell>();
    windows::registerWindow<Treturnsell>();
}
