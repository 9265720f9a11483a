#pragma once

// Registers the history windows of the purchasing ledgers: inquiries,
// orders, purchase returns and goods received.
void registerPurchasingHistoryMembers();
