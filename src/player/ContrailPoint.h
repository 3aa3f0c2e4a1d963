// One cross-section pair of the contrail ring a player plane lays behind it.
#pragma once

#include <cstdint>

// Every point holds one cross-section of the left ribbon and one of the right ribbon; consecutive points of the
// ring are joined by one quad per ribbon. Positions are play-field coordinates, times game seconds.
struct ContrailPoint {
    // state
    static constexpr uint32_t kFree = 0;
    static constexpr uint32_t kLive = 1;   // opaque
    static constexpr uint32_t kFading = 2;
    static constexpr uint32_t kTail = 3;   // kept only as the far end of the next point's stretch

    uint32_t state = kFree;
    float leftCentreX = 0.0F;
    float leftCentreY = 0.0F;
    float leftEdgeAX = 0.0F; // toward the plane's left
    float leftEdgeAY = 0.0F;
    float leftEdgeBX = 0.0F; // toward its right
    float leftEdgeBY = 0.0F;
    float rightCentreX = 0.0F;
    float rightCentreY = 0.0F;
    float rightEdgeAX = 0.0F;
    float rightEdgeAY = 0.0F;
    float rightEdgeBX = 0.0F;
    float rightEdgeBY = 0.0F;
    float leftDriftAngle = 0.0F; // radians, measured like headings
    float rightDriftAngle = 0.0F;
    float leftDriftX = 0.0F; // units per second
    float leftDriftY = 0.0F;
    float rightDriftX = 0.0F;
    float rightDriftY = 0.0F;
    float fadeStart = 0.0F;
    float fade = 0.0F; // 0 opaque .. 1 gone
};
