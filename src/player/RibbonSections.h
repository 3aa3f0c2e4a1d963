// The two cross-sections, left and right ribbon, that one point of a contrail or swoosh ring holds.
#pragma once

// Play-field coordinates. Edge A lies toward the plane's left, edge B toward its right; the drift moves both edges
// of a section (never its centre) while the point lives.
struct RibbonSections {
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
    float leftDriftAngle = 0.0F; // radians, measured like headings
    float rightDriftAngle = 0.0F;
    float leftDriftX = 0.0F; // units per second
    float leftDriftY = 0.0F;
    float rightDriftX = 0.0F;
    float rightDriftY = 0.0F;
};
