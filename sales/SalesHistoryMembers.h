#pragma once

// Registers the history windows of the sales ledgers: quotations,
// contracts, sales bills and sales returns.
void registerSalesHistoryMembers();
