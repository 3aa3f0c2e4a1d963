// A ground boss's frame: motion, placement, collision registration, turrets and tentacles waking and sleeping, the
// hit block, damage smoke, launches, strike, beam, the arrival quake, the dying phase and the pilot.
#include "bosses/GroundBoss.h"

#include "bosses/GroundBossManager.h"
#include "effects/Collisions.h"
#include "enemies/EnemyTargets.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "weapons/WeaponsServices.h"

#include <cmath>

namespace {

// Only sprites that loaded are advanced.
void Animate(BaseSprite& sprite, bool valid)
{
    if (valid)
        sprite.Update();
}

void Register(double x, double y, double radius, uint32_t slot, uint16_t flag)
{
    // Without a collision registry nothing is registered; the slot is narrowed to 16 bits for the
    // registry call.
    if (Collisions::collisions != nullptr)
        Collisions::collisions->AddLargeUnit(x, y, radius, static_cast<uint16_t>(slot), flag);
}

} // namespace

void GroundBoss::Update()
{
    if (!active)
        return;
    // alive is recomputed every frame. targetable and strikeRegistered start each frame false and
    // are set again only by the steps below.
    alive = mode == Active || mode == Hit || mode == Dying;
    targetable = false;
    strikeRegistered = false;
    switch (mode) {
    // Released switches the boss off for good; it is not drawn or updated after this.
    case Released:
        active = false;
        alive = false;
        return;
    case Destroyed:
        // A wreck only animates its sprites; nothing moves, fires or registers.
        Animate(baseWreckSprite, baseWreckSpriteValid);
        Animate(upperWreckSprite, upperWreckSpriteValid);
        return;
    case TestPose:
        PlaceTestPose();
        return;
    case Active:
    case Hit:
    case Dying: break;
    default: return;
    }

    const double dt = weaponsservices::TimeStep();
    // While enemies are frozen, animation, motion and upper turning stop. Placement, registration,
    // tentacles, the quake, dying and the pilot still run.
    if (!enemyUnitsFrozen) {
        Animate(baseSprite, baseSpriteValid);
        Animate(upperSprite, upperSpriteValid);
        for (uint32_t p = 0; p < kParts; ++p)
            Animate(partSprite[p], partSpriteOn[p]);
        Move(dt);
        TurnUpper(dt);
    }
    // The trig values are refreshed even when frozen, so placement below always matches the
    // current angles.
    sinUpperHeading = std::sin(upperHeading);
    cosUpperHeading = std::cos(upperHeading);
    sinHeading = std::sin(heading);
    cosHeading = std::cos(heading);
    // The shake moves only the drawn sprite; collision uses the unshaken x and y.
    baseSprite.x = x + shakeOffsetX;
    baseSprite.y = y + shakeOffsetY;
    baseSprite.angle = heading;
    // The body is hittable only once the quake has ended and not while dying.
    if (mode != Dying && settled)
        Register(x, y, collisionExtent, slotIndex, kBodyFlag);
    PlaceParts();

    // The squared distance is compared with the squared awareness distance, which avoids a square
    // root.
    const double dx = x - playerX;
    const double dy = y - playerY;
    const double distanceSq = dx * dx + dy * dy;
    const bool carrierNear = CarrierNear();
    if (!enemyUnitsFrozen)
        UpdateTurrets(distanceSq, carrierNear);
    // Tentacles are updated even when frozen, because they rebuild hitBlocked every frame.
    UpdateTentacles(distanceSq, carrierNear);
    if (!enemyUnitsFrozen) {
        // The lambda hands HullPoint to the shared unit-part helpers.
        const auto hullPoint = [this](double offsetX, double offsetY, double* worldX, double* worldY) {
            HullPoint(offsetX, offsetY, worldX, worldY);
        };
        unitparts::EmitSmoke(*this, damageThreshold, carrierNear, hullPoint);
        unitparts::UpdateLaunchers(*this, static_cast<float>(heading), hullPoint);
        unitparts::UpdateStrike(*this, distanceSq, Strike(), kStrikeFlag);
        unitparts::UpdateSweep(*this, distanceSq, carrierNear, Sweep());
    }
    UpdateQuake();
    // This runs after UpdateTentacles has set hitBlocked and after UpdateQuake may have set
    // settled. A boss whose quake ends this frame is targetable at once, but its body is
    // registered from the next frame.
    targetable = IsLiveMode() && settled && !hitBlocked;
    if (mode == Dying)
        UpdateDying();
    if (mode == Active || mode == Hit || mode == Dying)
        UpdatePilotInteraction();
}

unitparts::StrikeFigures GroundBoss::Strike() const
{
    // reachMin and reachMax are shared with Sweep, so strike and beam use the same range band.
    const auto& r = properties;
    return {r.strikeMode, r.reachMin, r.reachMax, r.strikeTimeMin, r.strikeTimeMax, r.strikePauseMin,
        r.strikePauseMax, r.strikeParticleRate, r.strikeParticleIndex, r.strikeSoundIndex};
}

unitparts::SweepFigures GroundBoss::Sweep() const
{
    const auto& r = properties;
    return {r.reachMin, r.reachMax, r.beamSweepAngleMin, r.beamSweepAngleMax, r.beamSweepTimeMin,
        r.beamSweepTimeMax, r.beamSoundIndex};
}

void GroundBoss::PlaceParts()
{
    // The upper part sits at its record offset on the hull; the shake is added after the hull
    // transform.
    HullPoint(properties.upperOffsetX, properties.upperOffsetY, &upperX, &upperY);
    upperSprite.x = upperX + shakeOffsetX;
    upperSprite.y = upperY + shakeOffsetY;
    upperSprite.angle = upperHeading;
    double worldX = 0.0;
    double worldY = 0.0;
    // Extra part sprites are placed only when the record says parts are present. Their angles are
    // given in degrees relative to the hull.
    if (properties.partsPresent == 1) {
        for (uint32_t p = 0; p < kParts; ++p) {
            if (!partSpriteOn[p])
                continue;
            HullPoint(properties.partX[p], properties.partY[p], &worldX, &worldY);
            partSprite[p].x = worldX + shakeOffsetX;
            partSprite[p].y = worldY + shakeOffsetY;
            partSprite[p].angle = heading + properties.partAngle[p] * unitparts::kDegrees;
        }
    }
    // Turrets and tentacles sit on the hull or on the upper part.
    const auto mount = [&](bool onBase, double ox, double oy, float angle, float* mx, float* my, float* mh) {
        if (onBase)
            HullPoint(ox, oy, &worldX, &worldY);
        else
            UpperPoint(ox, oy, &worldX, &worldY);
        *mx = static_cast<float>(worldX + shakeOffsetX);
        *my = static_cast<float>(worldY + shakeOffsetY);
        *mh = static_cast<float>((onBase ? heading : upperHeading) + angle * unitparts::kDegrees);
    };
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] == 1)
            mount(properties.turretOnBase[slot] == 1, properties.turretX[slot], properties.turretY[slot],
                properties.turretAngle[slot], &turretWorldX[slot], &turretWorldY[slot], &turretHeading[slot]);
    }
    for (uint32_t slot = 0; slot < kTentacles; ++slot) {
        if (properties.tentacleOn[slot] == 1)
            mount(properties.tentacleOnBase[slot] == 1, properties.tentacleX[slot], properties.tentacleY[slot],
                properties.tentacleAngle[slot], &tentacleWorldX[slot], &tentacleWorldY[slot],
                &tentacleHeading[slot]);
    }
}

// The test pose stands at home facing angle 0, with sin 0 and cos 1 matching, and no shake. Unlike
// Update, it registers the body whether or not the boss has settled.
void GroundBoss::PlaceTestPose()
{
    Animate(baseSprite, baseSpriteValid);
    Animate(upperSprite, upperSpriteValid);
    x = homeX;
    y = homeY;
    heading = upperHeading = 0.0;
    sinHeading = sinUpperHeading = 0.0;
    cosHeading = cosUpperHeading = 1.0;
    shakeOffsetX = shakeOffsetY = 0.0;
    baseSprite.x = x;
    baseSprite.y = y;
    baseSprite.angle = heading;
    Register(x, y, collisionExtent, slotIndex, kBodyFlag);
    PlaceParts();
    // Every turret and tentacle that is switched on is stopped: started turrets go back to not
    // started, active tentacles end, and the group flags are cleared.
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] != 1)
            continue;
        turretsEngaged = false;
        if (turretStarted[slot])
            turrets[slot].state = Turret::kNotStarted;
    }
    for (uint32_t slot = 0; slot < kTentacles; ++slot) {
        if (properties.tentacleOn[slot] != 1)
            continue;
        tentaclesAwake = false;
        if (tentacles[slot].active)
            tentacles[slot].state = Tentacle::kEnded;
    }
}

bool GroundBoss::CarrierNear() const
{
    const EnemyTargets::Carrier carrier = EnemyTargets::CurrentCarrier();
    // Without a carrier position nothing is near.
    if (carrier.x == nullptr || carrier.y == nullptr)
        return false;
    const double reach = carrier.area[0];
    // The test is a square, not a circle: each axis must be within area[0]. A carrier 30 away in x
    // and 50 away in y with reach 40 is not near.
    return std::fabs(*carrier.x - x) <= reach && std::fabs(*carrier.y - y) <= reach;
}

void GroundBoss::UpdateTurrets(double distanceSq, bool carrierNear)
{
    unitparts::EngageTurrets(*this, distanceSq, awarenessDistanceSq, carrierNear, properties.turretAltitude);
}

// While any tentacle with health of its own stands, the boss itself cannot be hit.
void GroundBoss::UpdateTentacles(double distanceSq, bool carrierNear)
{
    // hitBlocked is rebuilt from scratch each frame by the loop below.
    hitBlocked = false;
    // A snapshot is taken because all tentacles share one awake flag. A tentacle that wakes or
    // sleeps partway through the loop does not move the remaining ones into the other branch until
    // the next frame.
    const bool awake = tentaclesAwake;
    for (uint32_t slot = 0; slot < kTentacles; ++slot) {
        if (properties.tentacleOn[slot] != 1)
            continue;
        Tentacle& tentacle = tentacles[slot];
        const bool live = tentacle.active && tentacle.state != Tentacle::kEnded;
        // While asleep, a tentacle that is no longer live is marked destroyed for good. A live one
        // wakes the group once the player is strictly inside awareness range and no carrier is
        // near.
        if (!awake) {
            if (!live) {
                tentacleDestroyed[slot] = true;
            } else if (!tentacleDestroyed[slot]) {
                if (distanceSq < awarenessDistanceSq && !carrierNear) {
                    tentaclesAwake = true;
                    tentacle.Activate();
                }
                if (!tentacleNoHealth[slot])
                    hitBlocked = true;
            }
        } else if (!tentacleDestroyed[slot]) {
            if (!live) {
                tentacleDestroyed[slot] = true;
            } else {
                // Awake tentacles track the player's position and velocity. Losing the player, at
                // or beyond the distance or with a carrier near, puts the group to sleep: this
                // tentacle holds and its tip turret holds with its weapon off.
                if (distanceSq <= awarenessDistanceSq && !carrierNear) {
                    tentacle.targetX = static_cast<float>(playerX);
                    tentacle.targetY = static_cast<float>(playerY);
                    tentacle.targetVelocityX = static_cast<float>(playerVelocityX);
                    tentacle.targetVelocityY = static_cast<float>(playerVelocityY);
                } else {
                    tentaclesAwake = false;
                    tentacle.state = Tentacle::kHolding;
                    if (tentacle.hasTurret && tentacle.tipTurret.active) {
                        tentacle.tipTurret.state = Turret::kHolding;
                        tentacle.tipTurret.weapon.Deactivate();
                    }
                }
                // Only tentacles with health of their own block hits; destroyed ones and those
                // without health do not.
                if (!tentacleNoHealth[slot])
                    hitBlocked = true;
            }
        }
        (void)tentacle.UpdateProperties(tentacleWorldX[slot], tentacleWorldY[slot], velocityX, velocityY,
            tentacleHeading[slot], properties.upperAltitude);
        tentacle.Update();
    }
}

void GroundBoss::UpdateQuake()
{
    if (settled)
        return;
    // The quake strength falls linearly from 1. With a fade rate of 0.5, it is 0.4 after 1.2 s and
    // ends after 2 s.
    arrivalShake = 1.0 - kQuakeFadeRate * (weaponsservices::Now() - arrivalStartTime);
    // Once the strength drops below 0 the boss settles and its offsets are zeroed, and this method
    // does nothing afterwards.
    if (arrivalShake < 0.0) {
        settled = true;
        arrivalShake = shakeOffsetX = shakeOffsetY = 0.0;
        return;
    }
    // Each offset is uniform in plus or minus kQuakeReach, scaled by the remaining strength.
    shakeOffsetX = arrivalShake * (2.0 * kQuakeReach * RandomNumber::Fraction() - kQuakeReach);
    shakeOffsetY = arrivalShake * (2.0 * kQuakeReach * RandomNumber::Fraction() - kQuakeReach);
}

void GroundBoss::UpdateDying()
{
    const double now = weaponsservices::Now();
    // When the dying time is over the boss becomes a wreck and no more dying work is done.
    if (now > dyingEndTime) {
        Destroy();
        return;
    }
    // With a duration of 4 s and 1 s elapsed the fraction is 0.25. A duration of 0 jumps straight
    // to 1.
    dyingFraction = properties.dyingDuration > 0.0f ? (now - dyingStartTime) / properties.dyingDuration : 1.0;
    // A blast fires once now passes nextDyingExplosionTime by more than kDyingBlastInterval. Since
    // that time is then set to now plus the interval, successive blasts are at least two intervals
    // apart.
    if (!(now > nextDyingExplosionTime + kDyingBlastInterval))
        return;
    nextDyingExplosionTime = now + kDyingBlastInterval;
    double px = x;
    double py = y;
    // A random circle is picked. With 5 circles and a fraction of 0.99 it is circle 4, and the min
    // keeps a fraction of exactly 1 in range. A circle that is switched off leaves the blast at
    // the hull centre.
    const uint32_t circles = std::min(properties.circleCount, Record::kUsedCirclesLimit);
    if (circles > 0) {
        const auto k = std::min(static_cast<uint32_t>(circles * RandomNumber::Fraction()), circles - 1);
        if (properties.circleOn[k] == 1)
            HullPoint(properties.circleX[k], properties.circleY[k], &px, &py);
    }
    if (properties.deathExplosionOn == 1)
        weaponsservices::StartExplosion(properties.deathExplosionIndex, images != nullptr ? images->base : nullptr, px,
            py, altitude, velocityX, velocityY);
}

void GroundBoss::UpdatePilotInteraction()
{
    // The pilot gets a fresh snapshot of time, health, position and the visible area each frame.
    BossPilotScene scene;
    scene.gameTime = weaponsservices::Now();
    scene.health = health;
    scene.x = x;
    scene.y = y;
    scene.viewX = Transformation::shipTargetX;
    scene.viewY = Transformation::shipTargetY;
    scene.halfWidth = Transformation::visibleAreaHalfWidth;
    scene.halfHeight = Transformation::visibleAreaHalfHeight;
    pilot.Update(scene);
}
