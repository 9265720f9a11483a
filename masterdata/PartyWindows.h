#pragma once

// Registers the customer and supplier lists, which the shell opens by name,
// and the customer and supplier pickers the documents open by name.
void registerPartyWindows();
