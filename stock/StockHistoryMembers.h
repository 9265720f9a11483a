#pragma once

// Registers the history windows of the stock documents: loans, loan
// returns, transfers each way and stocktakings.
void registerStockHistoryMembers();
