#pragma once

#include "ReceivingLine.h"

// A goods-received line is a line taken into stock; its grid has the
// receiving columns.
using GoodsReceiptLine = ReceivingLine;
namespace goodsreceipt {
using namespace receivinggrid;
}
