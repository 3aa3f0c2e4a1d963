// One cross-section pair of the swoosh ring a player plane lays while its afterburner is in use.
#pragma once

#include <cstdint>

// As a contrail point (ContrailPoint.h), with its own half width and fading time. Swooshes never drift.
struct SwooshPoint {
    uint32_t state = 0; // the states of ContrailPoint
    float halfWidth = 0.0F;
    float leftCentreX = 0.0F;
    float leftCentreY = 0.0F;
    float leftEdgeAX = 0.0F;
    float leftEdgeAY = 0.0F;
    float leftEdgeBX = 0.0F;
    float leftEdgeBY = 0.0F;
    float rightCentreX = 0.0F;
    float rightCentreY = 0.0F;
    float rightEdgeAX = 0.0F;
    float rightEdgeAY = 0.0F;
    float rightEdgeBX = 0.0F;
    float rightEdgeBY = 0.0F;
    float leftDriftAngle = 0.0F;
    float rightDriftAngle = 0.0F;
    float leftDriftX = 0.0F;
    float leftDriftY = 0.0F;
    float rightDriftX = 0.0F;
    float rightDriftY = 0.0F;
    float fadeStart = 0.0F;
    float fadeTime = 0.0F; // seconds of fading
    float fade = 0.0F;
};
