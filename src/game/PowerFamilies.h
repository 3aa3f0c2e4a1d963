// The special powers and the missile targeting joined to play, with the families that exist connected to them.
#pragma once

void RegisterPowerFamilies();
