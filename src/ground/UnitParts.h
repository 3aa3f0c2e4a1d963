// What ground units, air barriers and air bosses do alike, written once over any of them: sprites bound to their
// sheets, turrets restarted and given their thresholds, turrets engaging together, damage smoke by stage, launches
// on a schedule with their take-off preview, and the goodies dropped at destruction.
#pragma once

#include "display/BaseSprite.h"
#include "display/SpriteImage.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyTargets.h"
#include "foundation/RandomNumber.h"
#include "player/GoodyList.h"
#include "weapons/Turret.h"
#include "weapons/WeaponsServices.h"

#include <cstdint>

namespace unitparts {

// The single-precision degree factor of the frame's placements.
inline constexpr float kDegrees = 0.017453292f;

// Whether a sprite binds: its use flag set and its sheet loaded; a sheet of several frames animates.
inline bool BindSprite(BaseSprite& sprite, uint32_t used, SpriteImage* image, double spriteAltitude)
{
    if (used != 1 || image == nullptr || !sprite.Initialize(image, spriteAltitude, 0.0))
        return false;
    sprite.animating = image->lastFrame > image->firstFrame;
    return true;
}

// A start: every enabled turret slot started again (`start(slot)` sets its started flag) and woken.
template <typename Unit, typename Start>
void RestartTurrets(Unit& unit, Start start)
{
    for (uint32_t slot = 0; slot < Unit::kTurrets; ++slot) {
        if (unit.properties.turretOn[slot] != 1)
            continue;
        if (unit.turrets[slot].active)
            unit.turrets[slot].state = Turret::kNotStarted;
        start(slot);
        if (unit.turretStarted[slot])
            unit.turrets[slot].Activate();
    }
}

// The first started turret falls only with its unit, each later one an n-th of the start health earlier when the
// turrets fall with health (n the record's turret count); a slot that did not start counts as destroyed.
template <typename Unit>
void SpreadTurretThresholds(Unit& unit, bool fallWithHealth)
{
    float sum = 0.0f;
    for (uint32_t slot = 0; slot < Unit::kTurrets; ++slot) {
        unit.turretDestroyed[slot] = !unit.turretStarted[slot];
        unit.turretDestroyThreshold[slot] = unit.turretStarted[slot] ? sum : 0.0f;
        if (unit.turretStarted[slot] && fallWithHealth && unit.properties.turretCount > 0)
            sum += unit.startHealth / static_cast<float>(unit.properties.turretCount);
    }
}

// The branch is chosen once for the frame: all turrets wake together when the player comes within reach while the
// carrier is away, and fall idle together when it leaves or the carrier comes near. Every enabled turret is then
// handed its place and updated, destroyed or not.
template <typename Unit>
void EngageTurrets(Unit& unit, double distanceSq, double reachSq, bool carrierNear)
{
    const bool engaged = unit.turretsEngaged;
    for (uint32_t slot = 0; slot < Unit::kTurrets; ++slot) {
        if (unit.properties.turretOn[slot] != 1)
            continue;
        Turret& turret = unit.turrets[slot];
        if (!unit.turretDestroyed[slot]) {
            if (!engaged) {
                if (distanceSq < reachSq && !carrierNear) {
                    unit.turretsEngaged = true;
                    turret.Activate();
                }
            } else if (distanceSq <= reachSq && !carrierNear) {
                turret.targetX = unit.playerX;
                turret.targetY = unit.playerY;
                turret.targetVelocityX = unit.playerVelocityX;
                turret.targetVelocityY = unit.playerVelocityY;
            } else {
                unit.turretsEngaged = false;
                if (turret.active) {
                    turret.state = Turret::kHolding;
                    turret.weapon.Deactivate();
                }
            }
        }
        (void)turret.UpdateProperties(unit.turretWorldX[slot], unit.turretWorldY[slot], unit.velocityX,
            unit.velocityY, unit.turretHeading[slot], unit.altitude);
        turret.Update();
    }
}

// Below the record's lowest health, with stage 1 in use and the carrier away: each stage whose threshold lies above
// the health emits at most one particle a frame at its offset (`place(offsetX, offsetY, &x, &y)`).
template <typename Unit, typename Place>
void EmitSmoke(Unit& unit, const float (&thresholds)[4], bool carrierNear, Place place)
{
    const auto& record = unit.properties;
    if (!(unit.health < record.healthMin) || record.damageEmitterOn[0] != 1 || carrierNear)
        return;
    unit.smokeAccumulator = static_cast<float>(unit.smokeAccumulator + weaponsservices::TimeStep() * unit.smokeRate);
    const auto owed = static_cast<int32_t>(unit.smokeAccumulator);
    if (owed <= 0)
        return;
    bool started = false;
    for (uint32_t e = 0; e < 4; ++e) {
        if (record.damageEmitterOn[e] != 1 || !(thresholds[e] > unit.health))
            continue;
        double worldX = 0.0;
        double worldY = 0.0;
        place(record.damageEmitterX[e], record.damageEmitterY[e], &worldX, &worldY);
        weaponsservices::StartParticle(record.damageEmitterIndex[e], worldX, worldY, unit.velocityX, unit.velocityY);
        started = true;
    }
    unit.smokeAccumulator -= started ? 1.0f : static_cast<float>(owed);
}

// Each enabled launcher previews its aircraft in the last tenth of the interval and launches it toward the carrier;
// a full aircraft list pushes the launch one interval on. `heading` is the carrying part's.
template <typename Unit, typename Place>
void UpdateLaunchers(Unit& unit, float heading, Place place)
{
    const auto& record = unit.properties;
    if (record.launchersOn != 1)
        return;
    const double now = weaponsservices::Now();
    EnemyAircraftList* aircraft = EnemyAircraftList::enemyAircraftList;
    for (uint32_t l = 0; l < Unit::kLaunchers; ++l) {
        if (record.launcherOn[l] != 1)
            continue;
        if (aircraft != nullptr && aircraft->ActiveCount() < aircraft->GetActiveLimit()) {
            double worldX = 0.0;
            double worldY = 0.0;
            place(record.launcherX[l], record.launcherY[l], &worldX, &worldY);
            unit.launchX[l] = static_cast<float>(worldX);
            unit.launchY[l] = static_cast<float>(worldY);
            unit.launchHeading[l] = heading + record.launcherAngle[l] * kDegrees;
            if (now < unit.launchTime[l]) {
                if (now > unit.launchFadeStart[l])
                    unit.launchFade[l]
                        = static_cast<float>(1.0 - (now - unit.launchFadeStart[l]) / unit.launchFadeDuration);
                continue;
            }
            unit.launchFade[l] = 1.0f;
            (void)aircraft->StartEnemyAircraft(record.launcherAircraftIndex[l], unit.launchX[l], unit.launchY[l],
                unit.launchHeading[l], Unit::kLaunchAltitude, EnemyTargets::CurrentCarrier(), true, nullptr);
        }
        unit.launchFadeStart[l] = static_cast<float>(now + record.launchInterval);
        unit.launchTime[l] = unit.launchFadeStart[l] + unit.launchFadeDuration;
    }
}

// With the record's drop switch on, each used goody slot drops between its fewest and most goodies at (x, y).
template <typename Record>
void DropGoodies(const Record& record, double x, double y)
{
    GoodyList* goodies = GoodyList::goodyList;
    if (record.dropsGoodies != 1 || goodies == nullptr)
        return;
    for (uint32_t g = 0; g < Record::kGoodies; ++g) {
        if (record.goodyOn[g] != 1)
            continue;
        const uint32_t least = record.goodyCountMin[g];
        const auto span = static_cast<uint16_t>(record.goodyCountMax[g] - least + 1);
        const auto drawn = static_cast<uint32_t>(span * RandomNumber::Fraction());
        const uint32_t count = least + (span != 0 ? drawn % span : 0);
        // A count from the record may be far beyond the pool: stop at the first goody that does not start.
        for (uint32_t n = 0; n < count; ++n) {
            if (!goodies->StartGoody(record.goodyIndex[g], x, y, 32.0, true, nullptr))
                break;
        }
    }
}

} // namespace unitparts
