#pragma once

#include "DocumentKind.h"
#include "StockDocumentTables.h"

// The editor rows of the five stock windows; their tables and the texts
// they share are in StockDocumentTables.
// What the transfer-in's save takes from its window: the rate its lines
// are priced at.
struct TransferInSaveOptions {
    double rate = 1;
};

namespace stockdoc {

const DocumentKind &loan();
const DocumentKind &returnLoan();
const DocumentKind &moveSell();
const DocumentKind &moveStock();
const DocumentKind &inventory();

} // namespace stockdoc
