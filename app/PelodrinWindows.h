#pragma once

// Registers every window and action of Pelodrin, subsystem by subsystem.
void registerPelodrinWindows();
