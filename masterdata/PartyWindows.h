#pragma once

// Registers the customer and supplier lists, which the shell opens by name.
void registerPartyWindows();
