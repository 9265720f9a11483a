#pragma once

// Registers the stock document windows with the window registry.
void registerStockMoveWindows();
