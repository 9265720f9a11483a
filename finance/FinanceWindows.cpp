#include "FinanceWindows.h"

#include "DailyReportWindow.h"
#include "Frm_sellpayment.h"
#include "Frm_stockfinance.h"
#include "WindowRegistry.h"

void registerFinanceWindows()
{
    windows::registerWindow<Tsellpayment>();
    windows::registerWindow<Tstockfinance>();
    windows::registerWindow<Tselldate>();
    windows::registerWindow<Tstockdate>();
    windows::registerWindow<Tsellpaydate>();
}
