#pragma once

#include "GoodsReceiptLine.h"
#include "ReceivingGrid.h"
