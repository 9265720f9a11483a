#pragma once

#include "HistoryQuery.h"

#include <QList>

// The history windows of the stock documents: loans, loan
// returns, transfers each way and stocktakings.
QList<HistoryMember> stockHistoryMembers();
// Registers each as its window; the schema adds their tables' list indexes.
void registerStockHistoryMembers();
