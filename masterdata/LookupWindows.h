#pragma once

// Registers the lookup list windows and the model catalogue with the window
// registry, under their class names, and the lookup pickers the documents
// open by name.
void registerLookupWindows();
