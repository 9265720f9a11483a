#pragma once

#include "HistoryQuery.h"

#include <QList>

// The history windows of the purchasing ledgers: inquiries,
// orders, purchase returns and goods received.
QList<HistoryMember> purchasingHistoryMembers();
// Registers each as its window; the schema adds their tables' list indexes.
void registerPurchasingHistoryMembers();
