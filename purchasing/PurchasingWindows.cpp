/*
 * Registers the purchasing document windows and then the purchasing history windows, so that one
 * call covers the whole purchasing area.
 */
#include "PurchasingWindows.h"

#include "Frm_inquire.h"
#include "Frm_order.h"
#include "Frm_return.h"
#include "Frm_stocknew.h"
#include "PurchasingHistoryMembers.h"
#include "WindowRegistry.h"

void registerPurchasingWindows()
{
    windows::registerWindow<Tstocknew>();
    windows::registerWindow<TFreturn>();
    windows::registerWindow<Tinquire>();
    windows::registerWindow<Torder>();
    registerPurchasingHistoryMembers();
}
