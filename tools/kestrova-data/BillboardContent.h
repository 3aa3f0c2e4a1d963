// The generated scenarios' billboards: one lettered picture and one radio line per level event.
#pragma once

#include <cstdint>

struct GameLevelPropertiesResource;

// Fills the level's twenty billboard slots with the pictures and voices that BillboardContent.cpp adds; the motion
// (the way the banner's chevrons point) and the size follow the event.
void PlanLevelBillboards(GameLevelPropertiesResource& level);
