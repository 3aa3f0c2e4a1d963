// The play screen's overlays registered with play: the HUD (placards, radar and information panel), the
// billboard, the in-game messages and the off-screen indicator.
#pragma once

void RegisterHudFamilies();
