#pragma once

// Registers the finance windows, which the shell opens by name.
void registerFinanceWindows();
