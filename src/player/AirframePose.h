// A point of the aircraft frame on the play field, foreshortened by the plane's lean and loop pitch.
#pragma once

#include <cstdint>

// (side, forward) lies side x (cos h, -sin h) + forward x (sin h, cos h) from the plane, the side offset shortened
// by the cosine of the lean and the forward offset by that of the loop pitch: where trails, smoke and exhaust
// leave the airframe.
struct AirframePose {
    double x = 0.0;
    double y = 0.0;
    double sinHeading = 0.0;
    double cosHeading = 1.0;
    double cosRoll = 1.0;
    double cosPitch = 1.0;

    void Point(double side, double forward, double* pointX, double* pointY) const
    {
        *pointX = x + side * cosRoll * cosHeading + forward * cosPitch * sinHeading;
        *pointY = y - side * cosRoll * sinHeading + forward * cosPitch * cosHeading;
    }
};

// The pose of anything with the player plane's position, heading vectors and attitude cosines.
template <typename Plane>
[[nodiscard]] AirframePose PoseOf(const Plane& plane)
{
    return AirframePose {plane.x, plane.y, plane.sinHeading, plane.cosHeading, plane.cosRoll, plane.cosPitch};
}

// Particle clusters of a 'PART' record at one, two or three points of the aircraft frame (the third only with the
// second), each with the same source velocity; nothing without the particle list.
void EmitAtAirframePoints(const AirframePose& pose, const float points[3][2], bool second, bool third,
    uint32_t particleIndex, uint32_t count, double velocityX, double velocityY);
