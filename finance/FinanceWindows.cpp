/*
 * Makes the finance windows known to the registry, the fixed ones by their type and the rankings
 * by a factory per setup, since they share one window class.
 */
#include "FinanceWindows.h"

#include "DailyReportWindow.h"
#include "Frm_sellpayment.h"
#include "Frm_stockfinance.h"
#include "RankingWindow.h"
#include "Tdm.h"
#include "WindowRegistry.h"

void registerFinanceWindows()
{
    windows::registerWindow<Tsellpayment>();
    windows::registerWindow<Tstockfinance>();
    windows::registerWindow<Tselldate>();
    windows::registerWindow<Tstockdate>();
    windows::registerWindow<Tsellpaydate>();
    for (const RankingSetup &setup : RankingSetup::all()) {
        // The factory keeps a reference to the setup, so the list from all() has to last as long
        // as the registration. dm is read when a window is opened, not here.
        windows::registerWindow(setup.className, [&setup](QWidget *parent) -> QWidget * {
            return new RankingWindow(dm->Database1, setup, parent);
        });
    }
}
