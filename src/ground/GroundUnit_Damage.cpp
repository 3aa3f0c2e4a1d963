// A ground unit struck and destroyed: the shot test, the turrets falling with its health, its wreck, goodies and
// distortion.
#include "ground/GroundUnit.h"

#include "effects/DistortionList.h"
#include "foundation/RandomNumber.h"
#include "ground/GroundUnitManager.h"
#include "ground/UnitParts.h"
#include "player/GoodyList.h"
#include "weapons/WeaponsServices.h"

// Tests a point against the unit's switched-on collision circles, each placed by HullPoint from
// its offset. The extra radius is added squared, so the test is r² + e ≥ d². With radius 16, extra
// 0 and a point 10 and 12 away, 256 ≥ 244 is a hit.
bool GroundUnit::IsColliding(double px, double py, double extraRadiusSq) const
{
    // Wrecks, inactive units and units without circles never collide.
    if (!active || !IsLiveMode() || properties.circleCount == 0)
        return false;
    for (uint32_t c = 0; c < properties.circleCount && c < GroundUnitPropertiesResource::kCircles; ++c) {
        if (properties.circleOn[c] != 1)
            continue;
        double centreX = 0.0;
        double centreY = 0.0;
        HullPoint(properties.circleX[c], properties.circleY[c], &centreX, &centreY);
        const double dx = px - centreX;
        const double dy = py - centreY;
        const double radius = properties.circleRadius[c];
        if (radius * radius + extraRadiusSq >= dx * dx + dy * dy)
            return true;
    }
    return false;
}

// Returns true only on the blow that destroys the unit. Turrets are checked before the death test,
// so a killing blow also drops every started turret whose threshold the new health is below.
bool GroundUnit::DamageGroundUnit(double damage, double px, double py)
{
    if (!active || !IsLiveMode())
        return false;
    // Stored as a float; the comparisons below use the stored float value.
    health = static_cast<float>(health - damage);
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (turretStarted[slot] && !turretDestroyed[slot] && health < turretDestroyThreshold[slot]) {
            turrets[slot].Destroy();
            turretDestroyed[slot] = true;
        }
    }
    // A killing blow starts the death explosion through Destroy, never the impact explosion.
    if (health <= 0.0f) {
        Destroy();
        return true;
    }
    mode = Damaged;
    StartImpactExplosion(px, py);
    return false;
}

void GroundUnit::StartImpactExplosion(double px, double py)
{
    // The impact sound plays only together with an impact explosion.
    if (properties.impactExplosionOn != 1)
        return;
    // The base sheet is passed to the explosion, or null when the unit has no image set.
    weaponsservices::StartExplosion(properties.impactExplosionIndex, images != nullptr ? images->base : nullptr, px,
        py, explosionAltitude, velocityX, velocityY);
    if (properties.impactSoundOn == 1)
        weaponsservices::PlayLocalizedSound(properties.impactSoundIndex, px, py);
}

void GroundUnit::Destroy()
{
    mode = Destroyed;
    // Set to exactly zero, whatever overshoot the killing blow left.
    health = 0.0f;
    StartDeathExplosion();
    baseWreckSprite.x = x;
    baseWreckSprite.y = y;
    baseWreckSprite.angle = heading;
    upperWreckSprite.x = upperX;
    upperWreckSprite.y = upperY;
    upperWreckSprite.angle = upperAngle;
    unitparts::DropGoodies(properties, x, y);
    // Skipped when no distortion list exists; the result is ignored.
    if (DistortionList::distortionList != nullptr)
        (void)DistortionList::distortionList->StartDistortion(properties.destroyDistortion, x, y, false, nullptr,
            nullptr, nullptr);
}

void GroundUnit::StartDeathExplosion()
{
    if (properties.deathExplosionOn != 1)
        return;
    SpriteImage* source = images != nullptr ? images->base : nullptr;
    // With centralDeathExplosion set, one explosion starts at the unit's position. Otherwise one
    // starts per slot whose circleExplodes is 1, walking all 16 slots regardless of circleCount or
    // circleOn.
    if (centralDeathExplosion) {
        weaponsservices::StartExplosion(properties.deathExplosionIndex, source, x, y, explosionAltitude, velocityX,
            velocityY);
    } else {
        for (uint32_t c = 0; c < GroundUnitPropertiesResource::kCircles; ++c) {
            if (properties.circleExplodes[c] != 1)
                continue;
            double centreX = 0.0;
            double centreY = 0.0;
            HullPoint(properties.circleX[c], properties.circleY[c], &centreX, &centreY);
            weaponsservices::StartExplosion(properties.deathExplosionIndex, source, centreX, centreY,
                explosionAltitude, velocityX, velocityY);
        }
    }
    // Plays at the unit's position even when the explosions are spread over circles, and only when
    // deathExplosionOn is 1, since the early return skips it otherwise.
    if (properties.deathSoundOn == 1)
        weaponsservices::PlayLocalizedSound(properties.deathSoundIndex, x, y);
}
