// One teleporter: its start from a record, drift and spin, arming, smoke, hits and the activation.
#include "player/Teleporter.h"

#include "effects/Collisions.h"
#include "effects/DistortionList.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "player/PickupConnections.h"
#include "player/PickupMotion.h"
#include "weapons/WeaponsServices.h"

#include <cmath>

using namespace pickupmotion;

// Update, Arm and Smoke use the cached timer and collisions without checking them, so they rely on
// this having returned true.
bool Teleporter::Initialize()
{
    // Both flags are cleared first, so a failed call leaves the teleporter inactive and
    // uninitialized.
    initialized = false;
    active = false;
    videoTimer = VideoTimer::videoTimer;
    collisions = Collisions::collisions;
    if (videoTimer == nullptr || collisions == nullptr)
        return false;
    initialized = true;
    return true;
}

bool Teleporter::StartTeleporter(const TeleporterPropertiesResource* record, const TeleporterImages* newImages,
    uint32_t newResourceID, double startX, double startY, double startHeading, double startHeight)
{
    // A null record returns false and leaves every field as it was.
    if (record == nullptr)
        return false;
    active = true;
    resourceID = newResourceID;
    state = kActive;
    x = static_cast<float>(startX);
    y = static_cast<float>(startY);
    speed = 0.0f;
    heading = static_cast<float>(startHeading);
    // Position and height are set before the reload because the sprites are started at them.
    height = static_cast<float>(startHeight);
    (void)ReloadTeleporterProperties(record, newImages);
    health = maximumHealth;
    state = kActive;
    return true;
}

// Copies the record, restarts the sprites, draws health and smoke thresholds, and resets
// wandering, spin and arming; StartTeleporter calls it after placing the teleporter.
bool Teleporter::ReloadTeleporterProperties(const TeleporterPropertiesResource* record,
    const TeleporterImages* newImages)
{
    properties = *record;
    images = newImages != nullptr ? *newImages : TeleporterImages {};
    // The && skips StartSprite when the record does not use the image, so each flag is true only
    // for a used image whose sprite started.
    hasBaseSprite = properties.baseImageUsed == 1 && StartSprite(baseSprite, images.baseImage, height, x, y, false);
    hasOverlaySprite
        = properties.overlayImageUsed == 1 && StartSprite(overlaySprite, images.overlayImage, height, x, y, false);
    hasRechargeSprite
        = properties.rechargeImageUsed == 1 && StartSprite(rechargeSprite, images.rechargeImage, height, x, y, false);
    health = maximumHealth = static_cast<float>(Between(properties.healthMinimum, properties.healthMaximum));
    // Smoke thresholds from the highest smoke point in use; -1 never smokes.
    static constexpr float kThresholds[4][4] = {
        {0.5f, -1.0f, -1.0f, -1.0f},
        {2.0f / 3.0f, 1.0f / 3.0f, -1.0f, -1.0f},
        {0.75f, 0.5f, 0.25f, -1.0f},
        {0.8f, 0.6f, 0.4f, 0.2f},
    };
    // The highest smoke point in use picks the threshold row. For example, with point 2 highest
    // and health 200, the thresholds become 150, 100, 50 and -1. If no point is used, the
    // thresholds keep their earlier values.
    for (int point = TeleporterPropertiesResource::kSmokePoints - 1; point >= 0; --point) {
        if (properties.damageParticleUsed[point] != 1)
            continue;
        for (int entry = 0; entry < 4; ++entry)
            damageParticleHealth[entry]
                = kThresholds[point][entry] < 0.0f ? -1.0f : kThresholds[point][entry] * health;
        break;
    }
    // Movement adds sin to x and cos to y, so heading 0 points along +y.
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));
    collisionRadius = properties.collisionRadius;
    // Squared radii let Arm compare squared distances without a square root.
    collisionRadiusSquared = collisionRadius * collisionRadius;
    teleportRadius = properties.teleportRadius;
    teleportRadiusSquared = teleportRadius * teleportRadius;
    turnRate = 0.0f;
    targetHeading = heading;
    nextTurnTime = 0.0f;
    // Only wandering teleporters get a speed; the others keep their position in Update.
    speed = properties.wanders == 1 ? static_cast<float>(Between(properties.speedMinimum, properties.speedMaximum)) : 0.0f;
    DrawSpin(properties.baseSpins, properties.baseSpinRateMinimum, properties.baseSpinRateMaximum,
        properties.baseSpinDirectionRandom, &baseAngle, &baseSpinRate);
    DrawSpin(properties.overlaySpins, properties.overlaySpinRateMinimum, properties.overlaySpinRateMaximum,
        properties.overlaySpinDirectionRandom, &overlayAngle, &overlaySpinRate);
    // Starting ready makes the first Arm register the teleporter with the collisions.
    ready = true;
    lastTeleportTime = 0.0f;
    emerged = false;
    baseSprite.angle = baseAngle;
    overlaySprite.angle = overlayAngle;
    rechargeSprite.angle = 0.0;
    // The percentage becomes a factor; for example, 150 gives 1.5.
    overlayScale = static_cast<float>(properties.overlayScalePercent * 0.01);
    overlayFirst = properties.overlayFirst == 1;
    return true;
}

void Teleporter::Update()
{
    if (!active)
        return;
    // A destroyed teleporter stays active until this next Update turns it inactive.
    if (state == kInactive || state == kDestroyed) {
        active = false;
        state = kInactive;
        return;
    }
    if (hasBaseSprite)
        baseSprite.Update();
    if (hasOverlaySprite)
        overlaySprite.Update();
    // In a collision test the teleporter is pinned at the origin with heading 0 and registered
    // there. Movement, arming and smoke are skipped.
    if (state == kCollisionTest) {
        x = y = 0.0f;
        heading = 0.0f;
        sinHeading = 0.0f;
        cosHeading = 1.0f;
        baseSprite.x = baseSprite.y = overlaySprite.x = overlaySprite.y = 0.0;
        collisions->AddLargeUnit(0.0, 0.0, collisionRadius, slotIndex, kCollisionFlag);
        return;
    }
    const double now = videoTimer->gameTime;
    const double dt = videoTimer->GetTimeStep();
    if (properties.wanders == 1)
        WanderStep({&heading, &targetHeading, &turnRate, &nextTurnTime, properties.turnAngleMinimum,
                       properties.turnAngleMaximum, properties.turnRateMinimum, properties.turnRateMaximum,
                       properties.turnIntervalMinimum, properties.turnIntervalMaximum, false},
            now, dt);
    sinHeading = static_cast<float>(std::sin(heading));
    cosHeading = static_cast<float>(std::cos(heading));
    // For example, speed 10, heading 0 and dt 0.5 move y by 5.
    x = static_cast<float>(x + dt * sinHeading * speed);
    y = static_cast<float>(y + dt * cosHeading * speed);
    (void)TurnAtEdges(x, y, sinHeading, cosHeading, &heading, &targetHeading);
    // Spin angles advance by rate times dt and are wrapped by IntoTurn.
    if (properties.baseSpins == 1)
        baseAngle = static_cast<float>(IntoTurn(baseAngle + dt * baseSpinRate));
    if (properties.overlaySpins == 1)
        overlayAngle = static_cast<float>(IntoTurn(overlayAngle + dt * overlaySpinRate));
    baseSprite.x = overlaySprite.x = x;
    baseSprite.y = overlaySprite.y = y;
    baseSprite.angle = baseAngle;
    overlaySprite.angle = overlayAngle;
    // The recharge sprite follows the position but never rotates.
    if (hasRechargeSprite) {
        rechargeSprite.x = x;
        rechargeSprite.y = y;
        rechargeSprite.angle = 0.0;
        rechargeSprite.Update();
    }
    Arm(now);
    Smoke(dt);
}

// Only a ready teleporter is added to the collisions each frame. After a ship emerges, arming
// waits until the controlled plane leaves the teleport radius, and then until the rearm delay has
// passed.
void Teleporter::Arm(double now)
{
    if (ready) {
        collisions->AddLargeUnit(x, y, collisionRadius, slotIndex, kCollisionFlag);
        return;
    }
    if (emerged) {
        double px = 0.0;
        double py = 0.0;
        (void)PickupConnections::ControlledPlanePosition(&px, &py);
        const double distanceSquared = (px - x) * (px - x) + (py - y) * (py - y);
        // For example, with a radius of 50, the plane must be farther than 2500 in squared
        // distance.
        if (distanceSquared > teleportRadiusSquared)
            emerged = false;
        return;
    }
    // Without a rearm delay, arming is immediate. Otherwise, with last teleport 10 and delay 3,
    // the teleporter is ready once now passes 13.
    if (properties.rearmDelayUsed != 1 || lastTeleportTime + properties.rearmDelay < now)
        ready = true;
}

void Teleporter::Smoke(double dt)
{
    // Smoke starts only below healthMinimum and only when the first smoke point is used.
    if (!(health < properties.healthMinimum) || properties.damageParticleUsed[0] != 1)
        return;
    // Fractional particles carry over between frames. For example, rate 5 and dt 0.3 add 1.5, so 1
    // particle is emitted and 0.5 is kept.
    damageParticleAccumulator = static_cast<float>(damageParticleAccumulator + dt * properties.damageParticleRate);
    const auto count = static_cast<uint32_t>(damageParticleAccumulator);
    if (count == 0)
        return;
    for (uint32_t point = 0; point < TeleporterPropertiesResource::kSmokePoints; ++point) {
        // A point smokes once health falls below its threshold; a -1 threshold never smokes.
        if (properties.damageParticleUsed[point] != 1 || !(damageParticleHealth[point] > health))
            continue;
        const double ox = properties.damageParticleOffsetX[point];
        const double oy = properties.damageParticleOffsetY[point];
        // Offsets are rotated by the heading, and the particles take the teleporter's velocity.
        weaponsservices::StartParticleCluster(properties.damageParticleIndex[point], count,
            x + cosHeading * ox + sinHeading * oy, y - sinHeading * ox + cosHeading * oy, speed * sinHeading,
            speed * cosHeading);
    }
    damageParticleAccumulator -= static_cast<float>(count);
}

// Setting emerged makes Arm hold off until the controlled plane has moved out of the teleport
// radius.
void Teleporter::ShipEmerged()
{
    ready = false;
    lastTeleportTime = static_cast<float>(videoTimer != nullptr ? videoTimer->gameTime : 0.0);
    emerged = true;
}

void Teleporter::StartExplosionAndSound(uint32_t explosionIndex, uint32_t soundUsed, uint32_t soundIndex, double ex,
    double ey) const
{
    // The explosion uses the base image and moves with the teleporter; the sound plays only when
    // its flag is 1.
    weaponsservices::StartExplosion(explosionIndex, images.baseImage, ex, ey, height, speed * sinHeading,
        speed * cosHeading);
    if (soundUsed == 1)
        weaponsservices::PlayLocalizedSound(soundIndex, ex, ey);
}

// Returns true only for the hit that destroys the teleporter. Hits are ignored when it is not
// damageable, inactive, or outside the active and damaged states.
bool Teleporter::DamageTeleporter(double damage, double hx, double hy)
{
    if (properties.damageable == 0 || !active || (state != kActive && state != kDamaged))
        return false;
    health = static_cast<float>(health - damage);
    if (health <= 0.0f) {
        state = kDestroyed;
        // Health is clamped at 0, and Update deactivates the teleporter on its next pass.
        health = 0.0f;
        if (properties.deathExplosionUsed == 1)
            StartExplosionAndSound(properties.deathExplosionIndex, properties.deathSoundUsed,
                properties.deathSoundIndex, x, y);
        return true;
    }
    state = kDamaged;
    if (properties.impactExplosionUsed == 1)
        StartExplosionAndSound(properties.impactExplosionIndex, properties.impactSoundUsed,
            properties.impactSoundIndex, hx, hy);
    return false;
}

void Teleporter::TeleporterActivated()
{
    // Without a rearm delay, the teleporter stays ready and can fire again at once.
    if (properties.rearmDelayUsed == 1)
        ready = false;
    lastTeleportTime = static_cast<float>(videoTimer != nullptr ? videoTimer->gameTime : 0.0);
    if (properties.firstActivationSoundUsed == 1)
        weaponsservices::PlayLocalizedSound(properties.firstActivationSoundIndex, x, y);
    if (properties.secondActivationSoundUsed == 1)
        weaponsservices::PlayLocalizedSound(properties.secondActivationSoundIndex, x, y);
    if (DistortionList::distortionList != nullptr)
        (void)DistortionList::distortionList->StartDistortion(
            static_cast<DistortionList::DistortionListType>(properties.activationDistortion), x, y, true, nullptr,
            nullptr, nullptr);
}

// Restores full health and the active state without touching the active flag or the arming state.
void Teleporter::Activate()
{
    health = maximumHealth;
    state = kActive;
}

void Teleporter::TestCollision()
{
    // On the next Update, the teleporter is pinned at the origin and registered there.
    state = kCollisionTest;
}

void Teleporter::Destroy()
{
    // Unlike a fatal hit, this destroys the teleporter whatever its damageable flag or state.
    if (properties.deathExplosionUsed == 1)
        StartExplosionAndSound(properties.deathExplosionIndex, properties.deathSoundUsed, properties.deathSoundIndex,
            x, y);
    state = kDestroyed;
    health = 0.0f;
}
