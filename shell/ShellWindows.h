#pragma once

// Registers the shell's windows and actions with the window registry.
void registerShellWindows();
