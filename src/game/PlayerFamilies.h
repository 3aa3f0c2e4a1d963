// The player's planes, the carrier, the goodies and the teleporters registered with play, with their hooks.
#pragma once

void RegisterPlayerFamilies();
