/*
 * Registers the stock document windows by their class, then the history windows, which have no
 * class of their own here and come from descriptors. A new document window needs its header and a
 * line in this function.
 */
#include "StockMovesWindows.h"

#include "Frm_Inventorying.h"
#include "Frm_loan.h"
#include "Frm_modifyprice.h"
#include "Frm_movesell.h"
#include "Frm_movestock.h"
#include "Frm_returnloan.h"
#include "Frm_setquantity.h"
#include "StockHistoryMembers.h"
#include "WindowRegistry.h"

void registerStockMoveWindows()
{
    windows::registerWindow<Tloan>();
    windows::registerWindow<Treturnloan>();
    windows::registerWindow<Tmovesell>();
    windows::registerWindow<Tmovestock>();
    windows::registerWindow<Tsetquantity>();
    windows::registerWindow<Tmodifyprice>();
    windows::registerWindow<TInventorying>();
    registerStockHistoryMembers();
}
