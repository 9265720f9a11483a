#include "StockMovesWindows.h"

#include "Frm_loan.h"
#include "Frm_returnloan.h"
#include "WindowRegistry.h"

void registerStockMoveWindows()
{
    windows::registerWindow<Tloan>();
    windows::registerWindow<Treturnloan>();
}
