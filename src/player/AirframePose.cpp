// Particles leaving the player plane's airframe: exhaust and damage smoke.
#include "player/AirframePose.h"

#include "effects/ParticleList.h"

void EmitAtAirframePoints(const AirframePose& pose, const float points[3][2], bool second, bool third,
    uint32_t particleIndex, uint32_t count, double velocityX, double velocityY)
{
    if (ParticleList::particleList == nullptr)
        return;
    // used counts the leading rows of points read: 1 without the second flag, 2 with it, and 3
    // only when the third flag is also set, because the third flag counts only with the second.
    const uint32_t used = second ? (third ? 3 : 2) : 1;
    for (uint32_t point = 0; point < used; ++point) {
        double px = 0.0;
        double py = 0.0;
        pose.Point(points[point][0], points[point][1], &px, &py);
        ParticleList::particleList->StartParticleCluster(particleIndex, count, px, py, velocityX, velocityY);
    }
}
