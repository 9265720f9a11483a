/*
 * Ties window names to the code that creates each sales window, drawing in the history and
 * stock-on-hand windows through their own registration functions.
 */
#include "SalesWindows.h"

#include "Frm_contract.h"
#include "Frm_localsellhistory.h"
#include "Frm_quote.h"
#include "Frm_returnsell.h"
#include "Frm_sell.h"
#include "SalesHistoryMembers.h"
#include "StockOnHandWindow.h"
#include "Tdm.h"
#include "WindowRegistry.h"

void registerSalesWindows()
{
    windows::registerWindow<Tsell>();
    windows::registerWindow<Treturnsell>();
    windows::registerWindow<Tquote>();
    windows::registerWindow<Tcontract>();
    registerSalesHistoryMembers();
    stockonhandwindows::registerWindows();
    // dm is read when the window is created, not here, so it may be set after registration.
    windows::registerWindow(QStringLiteral("Tlocalsellhistory"), [](QWidget *parent) -> QWidget * {
        return new Tlocalsellhistory(dm->Database1, parent);
    });
}
