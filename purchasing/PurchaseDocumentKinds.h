#pragma once

#include "DocumentKind.h"

// The rows of the purchasing documents in the document editor.
namespace purchasedoc {

const DocumentKind &inquiry();
const DocumentKind &order();
const DocumentKind &goodsReceipt();
const DocumentKind &purchaseReturn();

} // namespace purchasedoc
