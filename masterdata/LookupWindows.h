#pragma once

// Registers the lookup list windows and the model catalogue with the window
// registry, under their class names.
void registerLookupWindows();
