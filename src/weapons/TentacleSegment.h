// One link of a tentacle's chain: a rotating joint with its own turn limits and collision circle.
#pragma once

#include <cstdint>

// Angles in radians (a heading h points along (sin h, cos h)), rates per second; positions play-field units.
struct TentacleSegment {
    bool used = false;
    bool damaged = false; // smokes
    float x = 0.0f;       // the joint at the segment's base end
    float y = 0.0f;
    float angle = 0.0f; // absolute heading
    float maxBend = 0.0f;
    float turnSpeed = 0.0f;
    float maxTurnRate = 0.0f;
    float turnAcceleration = 0.0f;
    float length = 0.0f;
    float timeToFullSpeed = 0.0f;
    float brakingAngle = 0.0f;
    float circleX = 0.0f; // centre of the collision circle and of the sprite
    float circleY = 0.0f;
    float height = 0.0f;
};
