#pragma once

#include "HistoryQuery.h"

#include <QList>

// The history windows of the sales ledgers: quotations,
// contracts, sales bills and sales returns.
QList<HistoryMember> salesHistoryMembers();
// Registers each as its window; the schema adds their tables' list indexes.
void registerSalesHistoryMembers();
