// The menu commands: with no menu bar on this desktop, the key equivalents Ctrl+Q (quit) and Ctrl+H (hide).
#pragma once

// Makes the command keys ready; true.
bool InitializeMenus();
// The hide command keeps its key only while the game runs in a window (a hidden full-screen game could not be
// found again); true.
bool DisableHideCommand();
