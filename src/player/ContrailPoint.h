// One point of the contrail ring a player plane lays behind it.
#pragma once

#include "player/RibbonSections.h"

#include <cstdint>

// Consecutive points of the ring are joined by one quad per ribbon. Times are game seconds.
struct ContrailPoint {
    // state
    static constexpr uint32_t kFree = 0;
    static constexpr uint32_t kLive = 1; // opaque
    static constexpr uint32_t kFading = 2;
    static constexpr uint32_t kTail = 3; // kept only as the far end of the next point's stretch

    uint32_t state = kFree;
    RibbonSections sections;
    float fadeStart = 0.0F;
    float fade = 0.0F; // 0 opaque .. 1 gone
};
