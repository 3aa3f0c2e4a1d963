// The warp nexus registered with play and connected to the level's stages.
#pragma once

void RegisterWarpNexusFamilies();
