#include "SalesWindows.h"

#include "Frm_contract.h"
#include "Frm_quote.h"
#include "Frm_returnsell.h"
#include "Frm_sell.h"
#include "HistoryQueryWindow.h"
#include "StockOnHandWindow.h"
#include "WindowRegistry.h"

void registerSalesWindows()
{
    windows::registerWindow<Tsell>();
    windows::registerWindow<Treturnsell>();
    windows::registerWindow<Tquote>();
    windows::registerWindow<Tcontract>();
    historywindows::registerMember(QStringLiteral("Tindex_quote"));
    historywindows::registerMember(QStringLiteral("Tindex_contract"));
    historywindows::registerMember(QStringLiteral("Tindex_sell"));
    historywindows::registerMember(QStringLiteral("Tindex_returnsell"));
    stockonhandwindows::registerWindows();
}
