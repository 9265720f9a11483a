#pragma once

// Registers the purchasing windows, which the shell opens by name.
void registerPurchasingWindows();
