#pragma once

// Registers the sales windows, which the shell opens by name.
void registerSalesWindows();
