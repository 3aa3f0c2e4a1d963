// An air barrier struck: the shot and aircraft tests against its circles and wall, the turrets falling with its
// health, and its destruction with explosions along the whole wall and goodies.
#include "ground/AirBarrier.h"

#include "ground/AirBarrierManager.h"
#include "foundation/RandomNumber.h"
#include "ground/UnitParts.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The extent is length times wallSin and wallCos, and the start is the centre minus half of it.
// With length 200, wallSin 1 and wallCos 0, the extent is (200, 0) and the start is at centreX −
// 100.
void AirBarrier::WallLine(double* startX, double* startY, double* extentX, double* extentY) const
{
    *extentX = static_cast<double>(length) * wallSin;
    *extentY = static_cast<double>(length) * wallCos;
    *startX = centerX - *extentX / 2.0;
    *startY = centerY - *extentY / 2.0;
}

// Circles are tested first and the first enabled circle containing the point wins. For a circle
// hit the circle's centre is reported, and distanceSq gets its squared radius rather than the
// point's distance.
bool AirBarrier::IsColliding(double x, double y, double* hitX, double* hitY, double* distanceSq, bool* damages) const
{
    if (!active || !IsLiveMode() || properties.collides != 1)
        return false;
    const auto report = [&](double atX, double atY, double squared, bool hurts) {
        if (hitX != nullptr)
            *hitX = atX;
        if (hitY != nullptr)
            *hitY = atY;
        if (distanceSq != nullptr)
            *distanceSq = squared;
        if (damages != nullptr)
            *damages = hurts;
    };
    // Bounds the loop by the clamp limit even if circleCount were larger.
    const uint32_t circles = std::min(properties.circleCount, AirBarrierPropertiesResource::kUsedCirclesLimit);
    for (uint32_t c = 0; c < circles; ++c) {
        if (properties.circleOn[c] != 1)
            continue;
        double centreX = 0.0;
        double centreY = 0.0;
        WallPoint(properties.circleX[c], properties.circleY[c], &centreX, &centreY);
        const double radiusSq = static_cast<double>(properties.circleRadius[c]) * properties.circleRadius[c];
        const double dx = x - centreX;
        const double dy = y - centreY;
        // A point exactly on a circle's edge counts as inside.
        if (radiusSq >= dx * dx + dy * dy) {
            report(centreX, centreY, radiusSq, properties.circlesVulnerable == 1);
            return true;
        }
    }
    double startX = 0.0, startY = 0.0, extentX = 0.0, extentY = 0.0;
    WallLine(&startX, &startY, &extentX, &extentY);
    // This is the projection of the point onto the wall as a fraction of its extent: 0 at the
    // start, 1 at the far end, 0.5 for a point beside the middle.
    const double t = ((x - startX) * extentX + (y - startY) * extentY) / (extentX * extentX + extentY * extentY);
    // Cleared before the wall test, so a miss of both circles and wall reports no damage.
    if (damages != nullptr)
        *damages = false;
    // A wall of no length gives no t at all and is never hit.
    if (!(t >= 0.0 && t <= 1.0))
        return false;
    const double closestX = startX + t * extentX;
    const double closestY = startY + t * extentY;
    const double offSq = (x - closestX) * (x - closestX) + (y - closestY) * (y - closestY);
    // Strict here, unlike the circles. A point exactly half a thickness away is a miss.
    if (!(offSq < halfThicknessSq))
        return false;
    report(closestX, closestY, offSq, properties.wallVulnerable == 1);
    return true;
}

// Tests the wall line only, with no circles, and no active, mode or collides check. With half
// thickness 8 and radius 6, the limit is 64 + 36 = 100, so the ship must be within 10 units of the
// line.
bool AirBarrier::IsShipColliding(double x, double y, double radius, double* contactX, double* contactY,
    double* normalHeading) const
{
    double startX = 0.0, startY = 0.0, extentX = 0.0, extentY = 0.0;
    WallLine(&startX, &startY, &extentX, &extentY);
    const double t = ((x - startX) * extentX + (y - startY) * extentY) / (extentX * extentX + extentY * extentY);
    if (!(t >= 0.0 && t <= 1.0))
        return false;
    const double closestX = startX + t * extentX;
    const double closestY = startY + t * extentY;
    const double ex = x - closestX;
    const double ey = y - closestY;
    if (!(halfThicknessSq + radius * radius > ex * ex + ey * ey))
        return false;
    // The sign of the cross product of the wall extent with the offset tells which side of the
    // line the aircraft is on.
    const double side = extentX * ey - extentY * ex;
    const double reach = halfThickness + radius;
    // The aircraft goes back to the side it stands on; one on the centre line goes to the heading's left.
    const double sign = side >= 0.0 ? 1.0 : -1.0;
    // The contact point sits reach away from the line, along (−wallCos, wallSin) times the side
    // sign.
    if (contactX != nullptr)
        *contactX = closestX - sign * reach * wallCos;
    if (contactY != nullptr)
        *contactY = closestY + sign * reach * wallSin;
    if (normalHeading != nullptr)
        *normalHeading = wallAngle - sign * std::numbers::pi / 2.0;
    return true;
}

// Returns true only on destruction. A non-damageable call still starts the impact explosion while
// health is positive, but leaves health and mode untouched.
bool AirBarrier::DamageAirBarrier(double damage, double x, double y)
{
    const bool damageable = IsDamageable() && active && IsLiveMode();
    if (damageable) {
        health = static_cast<float>(health - damage);
        for (uint32_t slot = 0; slot < kTurrets; ++slot) {
            // A turret falls once health drops below its threshold. turretDestroyed stops it being
            // destroyed again on later hits.
            if (turretStarted[slot] && !turretDestroyed[slot] && turretDestroyThreshold[slot] > health) {
                turrets[slot].Destroy();
                turretDestroyed[slot] = true;
            }
        }
    }
    // When health is already zero or below, even a non-damageable call reaches the destruction
    // path.
    if (health > 0.0f) {
        if (damageable)
            mode = Damaged;
        StartImpactExplosion(x, y);
        return false;
    }
    mode = Destroyed;
    // Health is floored at zero, so an overkill hit does not leave a negative value.
    health = 0.0f;
    StartDeathExplosion();
    unitparts::DropGoodies(properties, anchorX, anchorY);
    isTargetable = false;
    return true;
}

void AirBarrier::StartImpactExplosion(double x, double y)
{
    // The impact sound plays only together with an impact explosion.
    if (properties.impactExplosionOn == 0)
        return;
    // The hub sheet is passed, or null when no sheets are attached.
    weaponsservices::StartExplosion(properties.impactExplosionIndex, images != nullptr ? images->hub : nullptr, x, y,
        altitude, velocityX, velocityY);
    if (properties.impactSoundOn != 0)
        weaponsservices::PlayLocalizedSound(properties.impactSoundIndex, x, y);
}

void AirBarrier::StartDeathExplosion()
{
    if (properties.deathExplosionOn == 0)
        return;
    // Stands in when no sheets are attached, so every burst gets a null image instead of reading
    // through a null pointer.
    static const AirBarrierImages kNoImages {};
    const AirBarrierImages& sheets = images != nullptr ? *images : kNoImages;
    const uint32_t explosion = properties.deathExplosionIndex;
    const auto burst = [&](SpriteImage* image, double x, double y) {
        weaponsservices::StartExplosion(explosion, image, x, y, altitude, velocityX, velocityY);
    };
    // Either one burst at the anchor, or one at each of the eight circles flagged to explode,
    // placed like their collision circles.
    if (centralDeathExplosion) {
        burst(sheets.hub, anchorX, anchorY);
    } else {
        for (uint32_t c = 0; c < kCircles; ++c) {
            if (properties.circleExplodes[c] != 1)
                continue;
            double x = 0.0;
            double y = 0.0;
            WallPoint(properties.circleX[c], properties.circleY[c], &x, &y);
            burst(sheets.hub, x, y);
        }
    }
    if (segmentSpriteValid) {
        // One burst per segment with the segment sheet. Three segments give three bursts.
        for (uint32_t k = 0; k < properties.segmentCount; ++k) {
            double x = 0.0;
            double y = 0.0;
            SegmentCentre(k, &x, &y);
            burst(sheets.segment, x, y);
        }
    }
    if (endCapSpriteValid)
        burst(sheets.endCap, endCapX, endCapY);
    if (startCapSpriteValid)
        burst(sheets.startCap, startCapX, startCapY);
    // The death sound needs the death explosion flag too, because the function returns early
    // without it.
    if (properties.deathSoundOn != 0)
        weaponsservices::PlayLocalizedSound(properties.deathSoundIndex, anchorX, anchorY);
}
