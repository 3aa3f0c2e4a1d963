// An air barrier's frame: spin, drift, the wall laid out again, collision registration, the platform, turret
// engagement, damage smoke and launches.
#include "ground/AirBarrier.h"

#include "ground/UnitParts.h"

#include "effects/Collisions.h"
#include "enemies/EnemyAircraftList.h"
#include "enemies/EnemyTargets.h"
#include "foundation/RandomNumber.h"
#include "weapons/WeaponsServices.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFullTurn = 2.0 * kPi;
constexpr double kPlatformArrival = kPi / 16.0;

// Adds or subtracts one full turn at most once, so only angles within one turn of the range [0,
// 2π) come back inside it. For example, 7.0 becomes about 0.717 and -0.5 becomes about 5.783, but
// 13.0 becomes about 6.717 and stays at or above 2π.
float WrapOnce(double angle)
{
    if (angle >= kFullTurn)
        angle -= kFullTurn;
    else if (angle < 0.0)
        angle += kFullTurn;
    return static_cast<float>(angle);
}

} // namespace

void AirBarrier::Update()
{
    // An unused slot does nothing.
    if (!active)
        return;
    // A stopped or destroyed barrier is released on this update. Its slot goes inactive, it can no
    // longer be targeted, and its mode is left at Stopped.
    if (mode == Stopped || mode == Destroyed) {
        active = false;
        isTargetable = false;
        mode = Stopped;
        return;
    }
    // Any other mode keeps the barrier active but skips the whole frame, including collision
    // registration and turrets.
    if (mode != Normal && mode != Damaged)
        return;
    // Targetability is refreshed from IsDamageable on every live frame, before anything moves.
    isTargetable = IsDamageable();
    const double dt = weaponsservices::TimeStep();
    if (!enemyUnitsFrozen) {
        // The sprite and validity arrays must stay in the same order. Only sprites that were bound
        // animate.
        BaseSprite* sprites[] = {&hubSprite, &platformSprite, &segmentSprite, &endCapSprite, &startCapSprite};
        const bool valid[] = {hubSpriteValid, platformSpriteValid, segmentSpriteValid, endCapSpriteValid,
            startCapSpriteValid};
        for (uint32_t i = 0; i < 5; ++i) {
            if (valid[i])
                sprites[i]->Update();
        }
        // The wall spins only when the flag is exactly 1, by dt * spinRate radians per frame,
        // wrapped once.
        if (properties.rotates == 1)
            wallAngle = WrapOnce(wallAngle + dt * spinRate);
        if (properties.drifts == 1) {
            pivotX = static_cast<float>(pivotX + dt * velocityX);
            pivotY = static_cast<float>(pivotY + dt * velocityY);
            // Without a collision field the pivot keeps drifting and never turns back.
            if (Collisions::collisions != nullptr) {
                // Each axis turns back once on crossing the boundary; the position itself is never clamped.
                const Collisions::Boundary& bounds = Collisions::collisions->outerFlightBoundary;
                if ((pivotX > bounds.maxX && velocityX > 0.0f) || (pivotX < bounds.minX && velocityX < 0.0f))
                    velocityX = -velocityX;
                if ((pivotY > bounds.maxY && velocityY > 0.0f) || (pivotY < bounds.minY && velocityY < 0.0f))
                    velocityY = -velocityY;
            }
        }
    }
    // The sine and cosine are refreshed on every live frame, frozen or not, before the wall is
    // laid out and before turrets and launches use the wall frame.
    wallSin = static_cast<float>(std::sin(wallAngle));
    wallCos = static_cast<float>(std::cos(wallAngle));
    LayOutWall();
    // The barrier is registered in the collision field on every live frame, even while frozen.
    if (Collisions::collisions != nullptr)
        Collisions::collisions->AddLargeUnit(centerX, centerY, boundingRadius, slotIndex, kCollisionFlag);
    // The platform is turned before the turrets are placed, because off-hub turrets read
    // platformAngle, platformSin and platformCos. Turrets are placed before they engage.
    TurnPlatform(dt);
    PlaceTurrets();
    EngageTurrets();
    // While frozen, the wall, collision registration and turrets still update, but no smoke or
    // launches happen.
    if (enemyUnitsFrozen)
        return;
    // This lambda adapts the member WallPoint to the callback form the shared unitparts helpers
    // take.
    const auto wallPoint = [this](double offsetX, double offsetY, double* worldX, double* worldY) {
        WallPoint(offsetX, offsetY, worldX, worldY);
    };
    unitparts::EmitSmoke(*this, stageThreshold, CarrierNear(), wallPoint);
    unitparts::UpdateLaunchers(*this, wallAngle, wallPoint);
}

void AirBarrier::TurnPlatform(double dt)
{
    // The rotation modes are: 1 holds at zero, 2 follows the wall, 3 and 4 move the target
    // steadily backward or forward at platformMaxRate, 5 chases random targets, and 6 tracks the
    // player. Any other value leaves the target as it was.
    const uint32_t rotation = properties.platformRotationMode;
    switch (rotation) {
    case 1: platformTargetAngle = 0.0f; break;
    case 2: platformTargetAngle = wallAngle; break;
    // In modes 3 and 4 the target moves even while frozen. The angle itself only snaps to the
    // target when not frozen.
    case 3: platformTargetAngle = static_cast<float>(platformTargetAngle - dt * platformMaxRate); break;
    case 4: platformTargetAngle = static_cast<float>(platformTargetAngle + dt * platformMaxRate); break;
    case 5:
        // A new random target is drawn once the platform, turning forward, comes within π/16 below
        // the target, or, turning backward, within π/16 above it. A velocity of exactly zero
        // passes whichever test its angle meets.
        if ((platformAngularVelocity >= 0.0f && platformAngle >= platformTargetAngle - kPlatformArrival)
            || (platformAngularVelocity <= 0.0f && platformAngle <= platformTargetAngle + kPlatformArrival))
            platformTargetAngle = static_cast<float>(RandomNumber::Angle());
        break;
    case 6:
        // Heading 0 points along +y and grows toward +x, hence π/2 minus atan2. For example, a
        // player straight along +y gives atan2 = π/2 and a target of 0, while a player along +x
        // gives π/2.
        platformTargetAngle
            = static_cast<float>(kPi / 2.0 - std::atan2(playerY - platformCenterY, playerX - platformCenterX));
        break;
    default: break;
    }
    // Modes 5 and 6 turn with limited speed and acceleration. All other modes snap the angle to
    // the target.
    if (rotation == 5 || rotation == 6) {
        float difference = platformTargetAngle - platformAngle;
        // Only mode 6 turns the short way round. For example, a target of 0.2 with an angle of 6.1
        // gives a difference of -5.9, which becomes about +0.383.
        if (rotation == 6) {
            if (difference > static_cast<float>(kPi))
                difference -= static_cast<float>(kFullTurn);
            if (difference < -static_cast<float>(kPi))
                difference += static_cast<float>(kFullTurn);
        }
        // Without a positive stopping angle the wanted speed is zero, so the platform can only
        // slow toward rest.
        const double wanted = platformStoppingAngle > 0.0f
            ? DesiredTurnSpeed(difference, platformMaxRate, platformStoppingAngle)
            : 0.0;
        // The angular velocity is moved toward the wanted speed with a per-frame step of dt *
        // platformAcceleration.
        platformAngularVelocity
            = static_cast<float>(ApproachTurnSpeed(platformAngularVelocity, wanted, dt * platformAcceleration));
        if (!enemyUnitsFrozen)
            platformAngle = static_cast<float>(platformAngle + dt * platformAngularVelocity);
    } else if (!enemyUnitsFrozen) {
        platformAngle = platformTargetAngle;
    }
    // In mode 5 the angle is left unwrapped, so it may run past a full turn.
    if (rotation != 5)
        platformAngle = WrapOnce(platformAngle);
    platformSin = static_cast<float>(std::sin(platformAngle));
    platformCos = static_cast<float>(std::cos(platformAngle));
}

void AirBarrier::PlaceTurrets()
{
    // Only slots whose flag is exactly 1 are placed. Other slots keep their last world pose.
    for (uint32_t slot = 0; slot < kTurrets; ++slot) {
        if (properties.turretOn[slot] != 1)
            continue;
        const double x = properties.turretX[slot];
        const double y = properties.turretY[slot];
        // The record stores the turret's own angle in degrees.
        const double angle = properties.turretAngle[slot] * weaponsservices::kDegreesToRadians;
        // A hub turret sits in the wall frame and heads along the wall angle plus its own angle.
        // Any other turret sits in the platform frame, using the offset rule X(cos, -sin) + Y(sin,
        // cos).
        if (properties.turretOnHub[slot] == 1) {
            double worldX = 0.0;
            double worldY = 0.0;
            WallPoint(x, y, &worldX, &worldY);
            turretWorldX[slot] = static_cast<float>(worldX);
            turretWorldY[slot] = static_cast<float>(worldY);
            turretHeading[slot] = static_cast<float>(wallAngle + angle);
        } else {
            turretWorldX[slot] = static_cast<float>(platformCenterX + x * platformCos + y * platformSin);
            turretWorldY[slot] = static_cast<float>(platformCenterY - x * platformSin + y * platformCos);
            turretHeading[slot] = static_cast<float>(platformAngle + angle);
        }
    }
}

bool AirBarrier::CarrierNear() const
{
    const EnemyTargets::Carrier carrier = EnemyTargets::CurrentCarrier();
    // With no current carrier position, no carrier is near.
    if (carrier.x == nullptr || carrier.y == nullptr)
        return false;
    // The test is a square, not a circle. For example, with a reach of 100, a carrier 80 away in x
    // and 90 away in y counts as near, although it is about 120 away in a straight line.
    const double reach = carrier.area[0];
    return std::fabs(*carrier.x - anchorX) <= reach && std::fabs(*carrier.y - anchorY) <= reach;
}

void AirBarrier::EngageTurrets()
{
    // The distance is measured from the anchor, not the pivot.
    const double dx = anchorX - playerX;
    const double dy = anchorY - playerY;
    // Ignoring the activation range treats the player as being at distance zero.
    const double distanceSq = ignoreActivationRange ? 0.0 : dx * dx + dy * dy;
    unitparts::EngageTurrets(*this, distanceSq, activationDistanceSq, CarrierNear(), altitude);
}
