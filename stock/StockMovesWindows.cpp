#include "StockMovesWindows.h"

#include "Frm_loan.h"
#include "Frm_movesell.h"
#include "Frm_movestock.h"
#include "Frm_returnloan.h"
#include "Frm_setquantity.h"
#include "WindowRegistry.h"

void registerStockMoveWindows()
{
    windows::registerWindow<Tloan>();
    windows::registerWindow<Treturnloan>();
    windows::registerWindow<Tmovesell>();
    windows::registerWindow<Tmovestock>();
    windows::registerWindow<Tsetquantity>();
}
