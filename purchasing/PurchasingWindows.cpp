#include "PurchasingWindows.h"

#include "Frm_inquire.h"
#include "Frm_order.h"
#include "Frm_return.h"
#include "Frm_stocknew.h"
#include "HistoryQueryWindow.h"
#include "WindowRegistry.h"

void registerPurchasingWindows()
{
    windows::registerWindow<Tstocknew>();
    windows::registerWindow<TFreturn>();
    windows::registerWindow<Tinquire>();
    windows::registerWindow<Torder>();
    historywindows::registerMember(QStringLiteral("Tindex_inquire"));
    historywindows::registerMember(QStringLiteral("Tindex_order"));
    historywindows::registerMember(QStringLiteral("Tindex_return"));
    historywindows::registerMember(QStringLiteral("Tindex_stock"));
}
