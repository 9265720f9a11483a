#include "PartyWindows.h"

#include "Frm_client.h"
#include "Frm_supplier.h"
#include "WindowRegistry.h"

void registerPartyWindows()
{
    windows::registerWindow<Tclient>();
    windows::registerWindow<Tsupplier>();
}
