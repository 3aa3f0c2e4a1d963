// The carrier's hits: collision circles, shield and messages, turret losses, damage spots, scars, smoke, its
// destruction, and the targeting of its turret mounts.
#include "player/Carrier.h"

#include "audio/SoundEffects.h"
#include "display/SpriteImage.h"
#include "effects/DistortionList.h"
#include "foundation/RandomNumber.h"
#include "foundation/Trigonometry.h"
#include "player/CarrierConnections.h"
#include "player/CarrierPlane.h"
#include "shell/UserInfo.h"
#include "shell/UserStatistic.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>

using weaponsservices::kNone;
using weaponsservices::kPi;
using weaponsservices::Now;
using weaponsservices::TimeStep;

namespace {

// Targets farther than this are never chosen, whatever the awareness distance.
constexpr double kFarthestTarget = 1.0e12;

// True only while the HUD reports itself idle and a voice starter is connected; a missing idle
// check counts as busy, so no voice plays.
bool HudTakesVoice()
{
    return CarrierConnections::hudIdle != nullptr && CarrierConnections::hudIdle()
        && CarrierConnections::startVixEntry != nullptr;
}

// Plays nothing unless the voice was found usable at set-up and the HUD is idle at this moment; a
// voice skipped here is not queued for later.
void StartVoice(bool available, const CarrierSoundEntry& voice)
{
    if (available && HudTakesVoice())
        CarrierConnections::startVixEntry(2, voice.index, 1.0);
}

// An entry counts only when its used flag is exactly 1 and its index is a real one rather than
// kNone.
bool VoiceAvailable(const CarrierSoundEntry& voice)
{
    return voice.used == 1 && voice.index != kNone;
}

} // namespace

// Tests the point against each collision circle in slot order and reports the first one reached. A
// carrier that is warping, on a run, inactive, or neither alive nor damaged is never hit.
bool Carrier::IsColliding(double px, double py, double extraRadiusSquared, double* hitX, double* hitY) const
{
    if (warping || runState != kNoRun || !active || (lifeState != kAlive && lifeState != kDamaged)
        || properties.collisionCircleCount == 0)
        return false;
    for (uint32_t circle = 0; circle < kSlots; ++circle) {
        double cx = 0.0;
        double cy = 0.0;
        double radius = 0.0;
        if (!GetCollisionCircleInformation(circle, &cx, &cy, &radius))
            continue;
        const double dx = px - cx;
        const double dy = py - cy;
        const double distanceSquared = dx * dx + dy * dy;
        const double radiusSquared = radius * radius;
        // extraRadiusSquared is added to the squared radius, not to the radius: a circle of radius
        // 10 with extra 44 reaches sqrt(144) = 12.
        if (distanceSquared > radiusSquared + extraRadiusSquared)
            continue;
        double pointX = px;
        double pointY = py;
        // A hit near the rim is pulled in, so explosions and scars land on the hull.
        if (distanceSquared > 0.64 * radiusSquared) {
            // The point is moved to 0.64 r² / d from the centre, which meets the unchanged point
            // at d = 0.8 r and goes deeper the farther out the hit is: radius 10, hit at 10 gives
            // 6.4, hit at 12 gives about 5.3. The 0.01 keeps the divisor above zero.
            const double pull = 0.64 * radiusSquared / (distanceSquared + 0.01);
            pointX = cx + dx * pull;
            pointY = cy + dy * pull;
        }
        if (hitX != nullptr)
            *hitX = pointX;
        if (hitY != nullptr)
            *hitY = pointY;
        return true;
    }
    return false;
}

// Circle offsets are stored in the carrier's own frame and turned into world space through
// WorldX/WorldY at the current heading. Any output pointer may be null. Returns false past kSlots,
// past the circle count, or for a slot not marked 1.
bool Carrier::GetCollisionCircleInformation(uint32_t index, double* outX, double* outY, double* outRadius) const
{
    if (index >= kSlots || index >= properties.collisionCircleCount || properties.collisionCircleUsed[index] != 1)
        return false;
    const double a = properties.collisionCircleX[index];
    const double b = properties.collisionCircleY[index];
    if (outX != nullptr)
        *outX = WorldX(a, b);
    if (outY != nullptr)
        *outY = WorldY(a, b);
    if (outRadius != nullptr)
        *outRadius = properties.collisionCircleRadius[index];
    return true;
}

// An unused circle gives 0.0, which cannot be told apart from a real coordinate of 0.
double Carrier::GetCollisionCircleX(uint32_t index) const
{
    double value = 0.0;
    return GetCollisionCircleInformation(index, &value, nullptr, nullptr) ? value : 0.0;
}

double Carrier::GetCollisionCircleY(uint32_t index) const
{
    double value = 0.0;
    return GetCollisionCircleInformation(index, nullptr, &value, nullptr) ? value : 0.0;
}

// Places the message 100 units from the controlled plane toward the carrier. The bearing is
// measured clockwise from +Y, matching sin for x and cos for y. For a carrier due east, atan2
// gives 0, the bearing is pi/2, and the message sits at (px + 100, py). With no controlled plane
// the origin and heading 0 are used.
void Carrier::ShowMessage(const char* text, uint32_t type, double angleOffset, bool voiceAvailable,
    const CarrierSoundEntry& voice) const
{
    const CarrierPlane* plane = CarrierConnections::controlledPlane != nullptr ? CarrierConnections::controlledPlane() : nullptr;
    const double px = plane != nullptr ? plane->X() : 0.0;
    const double py = plane != nullptr ? plane->Y() : 0.0;
    const double planeHeading = plane != nullptr ? plane->Heading() : 0.0;
    const double bearing = kPi / 2.0 - atan2(y - py, x - px);
    const double messageX = px + 100.0 * Trigonometry::Sin(bearing);
    const double messageY = py + 100.0 * Trigonometry::Cos(bearing);
    if (CarrierConnections::startMessage != nullptr)
        (void)CarrierConnections::startMessage(text, type, messageX, messageY, planeHeading + angleOffset);
    StartVoice(voiceAvailable, voice);
}

// Returns true only for the hit that destroys the carrier.
bool Carrier::DamageCarrier(double damage, double hitX, double hitY)
{
    if (warping || runState != kNoRun || !active || (lifeState != kAlive && lifeState != kDamaged))
        return false;
    shield = static_cast<float>(shield - damage);
    // Turrets are checked after the shield drops and before the death check, so a killing hit also
    // takes the turrets whose thresholds it passed.
    for (uint32_t mount = 0; mount < kSlots; ++mount) {
        if (turretStarted[mount] && !turretDestroyed[mount] && turretShieldThreshold[mount] > shield) {
            turrets[mount].Destroy();
            turretDestroyed[mount] = true;
        }
    }
    // A killing hit returns here, so it starts no impact explosion, adds no spot or smoke, and
    // shows no shield message.
    if (shield <= 0.0f) {
        lifeState = kDestroyed;
        shield = 0.0f;
        StartDeathExplosion();
        if (DistortionList::distortionList != nullptr)
            (void)DistortionList::distortionList->StartDistortion(
                static_cast<DistortionList::DistortionListType>(properties.deathDistortionType), x, y, false, nullptr,
                nullptr, nullptr);
        ShowMessage(destroyedText, 3, 0.0, destroyedVoiceAvailable, properties.destroyedVoice);
        if (UserInfo::userInfo != nullptr)
            UserInfo::userInfo->IncrementStatistic(kCarriersLostStatistic);
        return true;
    }
    lifeState = kDamaged;
    if (properties.impactExplosionUsed != 0) {
        weaponsservices::StartExplosion(properties.impactExplosionIndex, images.baseImage, hitX, hitY, height,
            speed * sinHeading, speed * cosHeading);
        if (properties.impactSound.used != 0)
            weaponsservices::PlayLocalizedSound(properties.impactSound.index, hitX, hitY);
    }

    // Each hit is kept in the carrier's own frame, rotated by the heading, so UpdateDamageDisplay
    // can carry it with the hull. Spots stop at kMaximumSpots.
    if (damageSpotsEnabled && damageSpotCount < kMaximumSpots) {
        const uint32_t spot = damageSpotCount;
        const double dx = hitX - x;
        const double dy = hitY - y;
        damageSpotLocalX[spot] = dx * cosHeading - dy * sinHeading;
        damageSpotLocalY[spot] = dx * sinHeading + dy * cosHeading;
        damageSpotX[spot] = hitX;
        damageSpotY[spot] = hitY;
        ++damageSpotCount;
    }
    // Scar n is drawn at spot n, so a scar is added only while an unscarred spot exists. If the
    // sprite fails to initialise, the count does not advance and the next hit tries the same slot.
    if (damageScarsEnabled && damageScarCount < kMaximumSpots && damageScarCount < damageSpotCount) {
        const uint32_t scar = damageScarCount;
        hasScarSprite[scar] = scarSprites[scar].Initialize(images.damageScarImage, 0.0, 0.0);
        if (hasScarSprite[scar]) {
            scarAngle[scar] = static_cast<float>(RandomNumber::Angle());
            scarHeading[scar] = static_cast<float>(scarAngle[scar] + heading);
            scarSprites[scar].x = damageSpotX[scar];
            scarSprites[scar].y = damageSpotY[scar];
            scarSprites[scar].angle = scarHeading[scar];
            ++damageScarCount;
        }
    }
    if (smokeSpotsEnabled) {
        // Smoke spots wanted grow with the shield lost: with smokeSpotCount 4 and the shield at
        // 30%, wanted is 2.8 and the target is 2. At most one smoke spot is added per hit.
        const double wanted = (1.0 - shield * maximumShieldInverse) * properties.smokeSpotCount;
        // The clamp keeps the conversion to uint32_t in range.
        const uint32_t target = wanted > 0.0 ? static_cast<uint32_t>(std::min(wanted, 1.0e6)) : 0;
        if (activeSmokeSpots < properties.smokeSpotCount && activeSmokeSpots < kMaximumSpots && activeSmokeSpots < target) {
            smokeSpotParticle[activeSmokeSpots] = RandomNumber::IntegerBelow(damageParticleIndexCount);
            ++activeSmokeSpots;
        }
    }

    // Only one message is shown per hit, checked critical first. A hit that crosses both levels at
    // once shows the critical one, and the half-shield one follows on a later hit. The
    // under-attack message repeats at most every ten seconds and never on a hit that shows a level
    // message.
    if (shield < criticalShieldLevel && !criticalShieldShown) {
        criticalShieldShown = true;
        ShowMessage(criticalShieldText, 3, -kPi / 4.0, criticalShieldVoiceAvailable, properties.criticalShieldVoice);
    } else if (shield < halfShieldLevel && !halfShieldShown) {
        halfShieldShown = true;
        ShowMessage(halfShieldText, 2, 0.0, halfShieldVoiceAvailable, properties.halfShieldVoice);
    } else if (Now() > nextUnderAttackTime) {
        ShowMessage(underAttackText, 2, kPi / 4.0, underAttackVoiceAvailable, properties.underAttackVoice);
        nextUnderAttackTime = Now() + 10.0;
    }
    return false;
}

// Starts one explosion at the centre, or one at each circle slot marked to explode, checked across
// all kSlots whatever the circle count. Each explosion carries the hull's velocity.
void Carrier::StartDeathExplosion()
{
    if (properties.deathExplosionUsed != 0) {
        const double vx = speed * sinHeading;
        const double vy = speed * cosHeading;
        if (explodeAtCentre) {
            weaponsservices::StartExplosion(properties.deathExplosionIndex, images.baseImage, x, y, height, vx, vy);
        } else {
            for (uint32_t circle = 0; circle < kSlots; ++circle) {
                if (properties.collisionCircleExplodes[circle] != 1)
                    continue;
                const double a = properties.collisionCircleX[circle];
                const double b = properties.collisionCircleY[circle];
                weaponsservices::StartExplosion(properties.deathExplosionIndex, images.baseImage, WorldX(a, b),
                    WorldY(a, b), height, vx, vy);
            }
        }
    }
    if (properties.deathSound.used != 0 && SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->PlayDirectedSound(properties.deathSound.index, x, y,
            SoundEffectsPriority::NeverCutOff, nullptr, 0.0, nullptr);
}

void Carrier::StartImpactExplosion(double atX, double atY)
{
    if (properties.impactExplosionUsed == 0)
        return;
    weaponsservices::StartExplosion(properties.impactExplosionIndex, images.baseImage, atX, atY, height,
        speed * sinHeading, speed * cosHeading);
    if (properties.impactSound.used != 0)
        weaponsservices::PlayLocalizedSound(properties.impactSound.index, atX, atY);
}

// Forces the damaged state with the shield 0.01 below the level at index 3. Unlike DamageCarrier
// it destroys no turrets and shows no message.
void Carrier::Damage()
{
    if (warping)
        return;
    lifeState = kDamaged;
    shield = damageParticleLevels[3] - 0.01f;
    StartImpactExplosion();
}

// Ends the carrier as a killing hit does, but with no message and no statistic.
void Carrier::Destroy()
{
    if (warping)
        return;
    lifeState = kDestroyed;
    shield = 0.0f;
    StartDeathExplosion();
    if (DistortionList::distortionList != nullptr)
        (void)DistortionList::distortionList->StartDistortion(
            static_cast<DistortionList::DistortionListType>(properties.deathDistortionType), x, y, false, nullptr,
            nullptr, nullptr);
}

// Thresholds rise in mount order. With turretsFallWithShield set, a started mount gets the running
// total: shield 100 and 4 turrets give 0, 25, 50, 75, so a hit down to 60 takes the mount at 75.
// Without the flag every threshold is 0. Mounts never started are marked destroyed so they are
// skipped.
void Carrier::SetUpTurretThresholds()
{
    double running = 0.0;
    const double step = properties.turretCount > 0 ? maximumShield / static_cast<double>(properties.turretCount) : 0.0;
    for (uint32_t mount = 0; mount < kSlots; ++mount) {
        if (turretStarted[mount]) {
            turretShieldThreshold[mount] = static_cast<float>(running);
            turretDestroyed[mount] = false;
            if (properties.turretsFallWithShield == 1)
                running += step;
        } else {
            turretShieldThreshold[mount] = 0.0f;
            turretDestroyed[mount] = true;
        }
    }
}

// Has no effect on an inactive turret; otherwise the turret holds and its weapon is switched off.
void Carrier::HoldFire(uint32_t mount)
{
    Turret& turret = turrets[mount];
    if (!turret.active)
        return;
    turret.state = Turret::kHolding;
    if (turret.hasWeapon)
        turret.weapon.Deactivate();
}

// Destroyed mounts skip targeting but are still updated, so they keep following the hull. An
// unlocked mount holds fire every frame until a search succeeds. A failed search waits one second
// before the next.
void Carrier::UpdateTurrets()
{
    const double now = Now();
    const bool escortHold = (runState == kStopped || runState == kSortieOver) && escortActive;
    for (uint32_t mount = 0; mount < kSlots; ++mount) {
        if (properties.turretUsed[mount] != 1)
            continue;
        if (!turretDestroyed[mount]) {
            if (escortHold) {
                targetLocked[mount] = false;
                nextTargetTime[mount] = now + 1.0;
                HoldFire(mount);
            } else if (!targetLocked[mount]) {
                HoldFire(mount);
                if (now > nextTargetTime[mount]) {
                    if (SelectNewTarget(mount)) {
                        turrets[mount].Activate();
                    } else {
                        nextTargetTime[mount] = now + 1.0;
                        HoldFire(mount);
                    }
                }
            } else {
                // The lock reads the target through the pointers kept by SelectNewTarget each
                // frame, so they must outlive the lock.
                const double dx = *targetX[mount] - turretX[mount];
                const double dy = *targetY[mount] - turretY[mount];
                if (*targetActive[mount] && dx * dx + dy * dy < awarenessDistanceSquared) {
                    turrets[mount].targetX = static_cast<float>(*targetX[mount]);
                    turrets[mount].targetY = static_cast<float>(*targetY[mount]);
                    // Velocities are zeroed, so the turret aims at where the target is now.
                    turrets[mount].targetVelocityX = 0.0f;
                    turrets[mount].targetVelocityY = 0.0f;
                } else {
                    targetLocked[mount] = false;
                    // Zero lets the search run again on the next frame rather than after a delay.
                    nextTargetTime[mount] = 0.0;
                    HoldFire(mount);
                }
            }
        }
        (void)turrets[mount].UpdateProperties(turretX[mount], turretY[mount], speed * sinHeading, speed * cosHeading,
            turretHeading[mount], properties.turretHeight[mount]);
        turrets[mount].Update();
    }
}

// Picks the active target nearest the mount by squared distance, using a visitor with a void*
// context. It fails with no enemy active, a missing connection, or the escort hold.
bool Carrier::SelectNewTarget(uint32_t mount)
{
    if (mount >= kSlots || CarrierConnections::anyEnemyActive == nullptr || !CarrierConnections::anyEnemyActive()
        || CarrierConnections::visitTargets == nullptr)
        return false;
    if ((runState == kStopped || runState == kSortieOver) && escortActive)
        return false;
    struct Search {
        double fromX, fromY;
        // Compared against squared distances, so 1e12 stands for a million units.
        double best = kFarthestTarget;
        const bool* active = nullptr;
        const double* x = nullptr;
        const double* y = nullptr;
    } search {turretX[mount], turretY[mount]};
    CarrierConnections::visitTargets(&search, [](void* context, const bool* active, const double* px, const double* py) {
        auto* found = static_cast<Search*>(context);
        if (active == nullptr || px == nullptr || py == nullptr || !*active)
            return;
        const double dx = *px - found->fromX;
        const double dy = *py - found->fromY;
        const double distanceSquared = dx * dx + dy * dy;
        if (distanceSquared < found->best) {
            found->best = distanceSquared;
            found->active = active;
            found->x = px;
            found->y = py;
        }
    });
    // Written as a negated less-than so that a NaN distance is rejected too.
    if (search.active == nullptr || !(search.best < awarenessDistanceSquared))
        return false;
    targetLocked[mount] = true;
    targetActive[mount] = search.active;
    targetX[mount] = search.x;
    targetY[mount] = search.y;
    turrets[mount].targetX = static_cast<float>(*search.x);
    turrets[mount].targetY = static_cast<float>(*search.y);
    nextTargetTime[mount] = Now();
    return true;
}

// Must run after maximumShield and the properties are set and before any damage, since it resets
// every counter and flag the damage path reads.
void Carrier::SetUpDamageDisplay()
{
    damageScarsEnabled = properties.damageScarImageUsed == 1 && images.damageScarImage != nullptr;
    damageParticleIndexCount = 0;
    uint32_t highestUsed = 0;
    // Particle indexes are packed from slots not marked kNone, while highestUsed is one past the
    // last slot marked used; the two come from different flags.
    for (uint32_t slot = 0; slot < CarrierPropertiesResource::kParticleSlots; ++slot) {
        if (properties.damageParticleIndex[slot] != kNone)
            damageParticleIndexes[damageParticleIndexCount++] = properties.damageParticleIndex[slot];
        if (properties.damageParticleUsed[slot] == 1)
            highestUsed = slot + 1;
    }
    // Levels are spaced evenly below the full shield: with highestUsed 3 and shield 100 they are
    // 75, 50 and 25. Unused levels are -1, below any shield, which stops at 0.
    for (uint32_t level = 0; level < CarrierPropertiesResource::kParticleSlots; ++level)
        damageParticleLevels[level] = level < highestUsed
            ? static_cast<float>(maximumShield * (1.0 - (level + 1.0) / (highestUsed + 1.0)))
            : -1.0f;
    smokeSpotsEnabled = damageParticleIndexCount > 0 && properties.smokeSpotCount != 0;
    damageSpotsEnabled = damageScarsEnabled || smokeSpotsEnabled;
    damageSpotCount = 0;
    damageScarCount = 0;
    activeSmokeSpots = 0;
    particleAccumulator = 0.0f;
    nextUnderAttackTime = 0.0;
    for (bool& shown : hasScarSprite)
        shown = false;
    underAttackVoiceAvailable = VoiceAvailable(properties.underAttackVoice);
    halfShieldVoiceAvailable = VoiceAvailable(properties.halfShieldVoice);
    criticalShieldVoiceAvailable = VoiceAvailable(properties.criticalShieldVoice);
    destroyedVoiceAvailable = VoiceAvailable(properties.destroyedVoice);
    takeoffVoiceAvailable = VoiceAvailable(properties.takeoffVoice);
    landingVoiceAvailable = VoiceAvailable(properties.landingVoice);
    halfShieldLevel = 0.5f * maximumShield;
    criticalShieldLevel = 0.1f * maximumShield;
    halfShieldShown = criticalShieldShown = false;
}

// Spots are moved back to world space each frame from their local offsets. Scars keep their random
// angle relative to the heading.
void Carrier::UpdateDamageDisplay(double dt)
{
    if (damageSpotsEnabled) {
        for (uint32_t spot = 0; spot < damageSpotCount; ++spot) {
            damageSpotX[spot] = WorldX(damageSpotLocalX[spot], damageSpotLocalY[spot]);
            damageSpotY[spot] = WorldY(damageSpotLocalX[spot], damageSpotLocalY[spot]);
        }
    }
    if (damageScarsEnabled) {
        for (uint32_t scar = 0; scar < damageScarCount; ++scar) {
            scarHeading[scar] = static_cast<float>(scarAngle[scar] + heading);
            scarSprites[scar].x = damageSpotX[scar];
            scarSprites[scar].y = damageSpotY[scar];
            scarSprites[scar].angle = scarHeading[scar];
        }
    }
    if (smokeSpotsEnabled) {
        // Each time the accumulator reaches 1, one particle is emitted at every active smoke spot
        // and 1 is taken off. At a rate of 2 and dt 0.3 it goes 0.6, then 1.2 (a burst), then 0.2.
        // A dt long enough to pass 2 still gives one burst per call.
        particleAccumulator = static_cast<float>(particleAccumulator + dt * damageParticleRateScaled);
        if (particleAccumulator >= 1.0f) {
            for (uint32_t spot = 0; spot < activeSmokeSpots; ++spot)
                weaponsservices::StartParticle(damageParticleIndexes[smokeSpotParticle[spot]], damageSpotX[spot],
                    damageSpotY[spot], velocityX, velocityY);
            particleAccumulator -= 1.0f;
        }
    }
    if (ringImage != nullptr) {
        // A frame at the count itself would lie past the sheet's last picture.
        const double frames = RingFrameCount();
        for (uint32_t sprite = 0; sprite < properties.ringSpriteCount; ++sprite) {
            ringFrame[sprite] += dt * ringImage->frameRate;
            // The frame wraps to 0 rather than by modulo, and a non-finite frame is reset the same
            // way.
            if (ringFrame[sprite] >= frames || !std::isfinite(ringFrame[sprite]))
                ringFrame[sprite] = 0.0;
        }
    }
}

// A ring with no sprites or no image is switched off. The count is capped at kMaximumRingSprites.
void Carrier::SetUpRing()
{
    ringImage = nullptr;
    if (properties.ringImageUsed != 1)
        return;
    if (properties.ringSpriteCount == 0 || images.ringImage == nullptr) {
        properties.ringImageUsed = 0;
        return;
    }
    properties.ringSpriteCount = std::min(properties.ringSpriteCount, CarrierPropertiesResource::kMaximumRingSprites);
    ringImage = images.ringImage;
    const double count = properties.ringSpriteCount;
    for (uint32_t sprite = 0; sprite < properties.ringSpriteCount; ++sprite) {
        // Angles run clockwise from +Y, with separate right/left and front/rear radii. Four
        // sprites sit at (0, front), (right, 0), (about 0, -rear) and (-left, 0). Random angles
        // and start frames keep the sprites out of step.
        const double theta = weaponsservices::kFullTurn * sprite / count;
        ringX[sprite] = sin(theta) * (theta < kPi ? properties.ringRadiusRight : properties.ringRadiusLeft);
        ringY[sprite] = cos(theta)
            * (theta < kPi / 2.0 || theta >= 3.0 * kPi / 2.0 ? properties.ringRadiusFront : properties.ringRadiusRear);
        ringAngle[sprite] = RandomNumber::Angle();
        ringFrame[sprite] = RandomNumber::Fraction() * RingFrameCount();
    }
}

// The frame span from first to last, capped by frameCount and never below 1. First 2, last 9 and
// frameCount 6 give min(8, 6) = 6. With no ring, or a reversed range, the answer is 1.
uint32_t Carrier::RingFrameCount() const
{
    if (ringImage == nullptr || ringImage->lastFrame < ringImage->firstFrame)
        return 1;
    return std::min<uint32_t>(ringImage->lastFrame - ringImage->firstFrame + 1u, std::max<uint32_t>(ringImage->frameCount, 1u));
}
