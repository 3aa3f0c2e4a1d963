// One point of the swoosh ring a player plane lays while its afterburner is in use.
#pragma once

#include "player/RibbonSections.h"

#include <cstdint>

// As a contrail point (ContrailPoint.h, whose states it shares), with its own half width and fading time.
// Swooshes never drift.
struct SwooshPoint {
    uint32_t state = 0;
    float halfWidth = 0.0F;
    RibbonSections sections;
    float fadeStart = 0.0F;
    float fadeTime = 0.0F; // seconds of fading
    float fade = 0.0F;
};
