// The shared grants and the impact rule of the collision passes.
#include "game/DamageRules.h"

#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "game/PlayConnections.h"
#include "game/PlayMessages.h"
#include "game/PowerHooks.h"
#include "player/Carrier.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameControl.h"
#include "shell/UserInfo.h"
#include "weapons/Projectile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

// Every timer starts at 0, and each family's test is a strict "game time > timer", so a contact
// can hurt the plane only once the game clock is above 0.
ShipHitTimers shipHitTimers;
double nextEnemyRogueOuchTime = 0.0;
double nextUngrabbableGoodyTime = 0.0;
PowerHooks powerHooks;

// This tolerates the aircraft list not existing yet. Every damage and push helper below goes
// through it, so each of them does nothing while there is no controlled plane.
PlayerAircraft* ControlledAircraft()
{
    return PlayerAircraftList::playerAircraftList != nullptr
        ? PlayerAircraftList::playerAircraftList->GetControlledAircraft()
        : nullptr;
}

// t is the projection of C - P onto V divided by |V|^2, so I = P + tV is the foot of the
// perpendicular from C. Example: C = (0, 0), P = (-10, 3), V = (1, 0) gives t = 10, I = (0, 3) and
// an answer of 9.
double ComputeImpact(double centreX, double centreY, double pointX, double pointY, double dirX, double dirY,
                     double* impactX, double* impactY)
{
    const double length = dirX * dirX + dirY * dirY;
    // The test is written as a negation so that a NaN length also takes the no-line branch.
    if (!(length > 0.0)) {
        *impactX = pointX;
        *impactY = pointY;
        return std::numeric_limits<double>::infinity();
    }
    const double t = ((centreY - pointY) * dirY + (centreX - pointX) * dirX) / length;
    *impactX = pointX + t * dirX;
    *impactY = pointY + t * dirY;
    const double dx = centreX - *impactX;
    const double dy = centreY - *impactY;
    return dx * dx + dy * dy;
}

// Example: with reachSquared 100 and a distance squared of 25, the amount is (1 - 0.5) x base,
// half the base. A nearest point at or beyond the reach gives 0 or a negative amount, which the
// callers treat as no hit.
double ImpactAmount(double centreX, double centreY, double reachSquared, double pointX, double pointY, double dirX,
                    double dirY, double base, double* impactX, double* impactY)
{
    const double distanceSquared = ComputeImpact(centreX, centreY, pointX, pointY, dirX, dirY, impactX, impactY);
    // A reach that is not positive (NaN included), or the infinite distance of a zero direction,
    // yields 0 instead of a square root of a bad ratio.
    if (!(reachSquared > 0.0) || !std::isfinite(distanceSquared))
        return 0.0;
    return (1.0 - std::sqrt(distanceSquared / reachSquared)) * base;
}

// The velocity serves only as the line's direction: its magnitude cancels in t, so a slow shot and
// a fast shot on the same course strike at the same point.
double ShotImpactAmount(const Projectile& shot, double centreX, double centreY, double reachSquared, double* impactX,
                        double* impactY)
{
    return ImpactAmount(centreX, centreY, reachSquared, shot.x, shot.y, shot.velocityX, shot.velocityY,
                        shot.damage * shot.chargeFactor, impactX, impactY);
}

double BlastAmount(double centreX, double centreY, double reachSquared, double pointX, double pointY, double dirX,
                   double dirY, double base, double* impactX, double* impactY)
{
    // Any non-zero direction takes the ordinary impact rule. Only a still bomb falls through to
    // the point-distance case. Example: C = (0, 0), P = (6, 8), reachSquared 400 gives d = 10
    // against a reach of 20, so the amount is half the base.
    if (dirX * dirX + dirY * dirY > 0.0)
        return ImpactAmount(centreX, centreY, reachSquared, pointX, pointY, dirX, dirY, base, impactX, impactY);
    *impactX = pointX;
    *impactY = pointY;
    if (!(reachSquared > 0.0))
        return 0.0;
    const double dx = centreX - pointX;
    const double dy = centreY - pointY;
    return (1.0 - std::sqrt((dx * dx + dy * dy) / reachSquared)) * base;
}

// The square test rejects far points with no multiplication. The circle test decides the rest, as
// long as radius really is the root of radiusSquared.
bool WithinReach(double centreX, double centreY, double radius, double radiusSquared, double pointX, double pointY)
{
    const double dx = pointX - centreX;
    const double dy = pointY - centreY;
    if (std::abs(dx) > radius || std::abs(dy) > radius)
        return false;
    return dx * dx + dy * dy <= radiusSquared;
}

uint32_t KillPoints(uint32_t basePoints, uint32_t pointsPerLevel)
{
    // With no game control the level counts as 0, and a negative level is also treated as 0. The
    // product is formed in 64 bits and clamped, so a huge level saturates at UINT32_MAX instead of
    // wrapping. Example: level 3, 50 per level and base 200 give 350.
    const int32_t level = GameControl::gameControl != nullptr ? GameControl::gameControl->currentLevel : 0;
    const uint64_t points = static_cast<uint64_t>(std::max<int32_t>(level, 0)) * pointsPerLevel + basePoints;
    return static_cast<uint32_t>(std::min<uint64_t>(points, UINT32_MAX));
}

void CountStatistic(uint32_t statistic)
{
    // A statistic of 0 means none and is skipped, so callers can pass 0 freely.
    if (statistic != 0 && UserInfo::userInfo != nullptr)
        UserInfo::userInfo->IncrementStatistic(statistic);
}

void CreditKill(ProjectileOwner owner, uint32_t points, double x, double y, bool popUp, uint32_t statistic)
{
    // Kills by any other owner earn nothing: no score, no pop-up and no statistic.
    if (owner != ProjectileOwner::Player)
        return;
    if (GameControl::gameControl != nullptr) {
        // The score is summed in 64 bits and saturates at UINT32_MAX rather than wrapping back to
        // a small score.
        const uint64_t score = static_cast<uint64_t>(GameControl::gameControl->score) + points;
        GameControl::gameControl->score = static_cast<uint32_t>(std::min<uint64_t>(score, UINT32_MAX));
    }
    if (popUp && PlayConnections::overlays.showNumber != nullptr)
        PlayConnections::overlays.showNumber(x, y, points);
    CountStatistic(statistic);
}

void BlastPush(double x, double y)
{
    PlayerAircraft* plane = ControlledAircraft();
    if (plane == nullptr)
        return;
    const double dx = plane->x - x;
    const double dy = plane->y - y;
    const double distanceSquared = dx * dx + dy * dy;
    // 640000 is 800 squared, so there is no push at 800 units or farther.
    if (distanceSquared >= 640000.0)
        return;
    const double distance = std::sqrt(distanceSquared);
    // The strength is 40000 / distance capped at 400: 400 at 50 units, 200 at 200 and 100 at 400.
    // A plane exactly on the blast point gets the full 400 without a division by zero.
    const double strength = distance > 0.0 ? std::min(400.0, 400.0 * 100.0 / distance) : 400.0;
    // pi/2 - atan2 turns the away-from-blast vector into a heading measured from +y towards +x.
    // This is the same convention as the sin/cos headings the enemy code uses.
    plane->InitiateExtraPush(strength, std::numbers::pi / 2.0 - std::atan2(dy, dx));
}

void DamagePlayerAircraft(double amount, double x, double y, bool showImpact)
{
    PlayerAircraft* plane = ControlledAircraft();
    if (plane == nullptr)
        return;
    (void)plane->DamageAircraft(amount, x, y, showImpact);
    // The hook hears the requested amount after the plane's own damage call, whatever that call
    // returned.
    if (powerHooks.playerShipDamaged != nullptr)
        powerHooks.playerShipDamaged(amount);
}

void ShowRogueOuch(double x, double y)
{
    const VideoTimer* clock = VideoTimer::videoTimer;
    // The strict test together with the timer's start at 0 keeps any exclamation from showing
    // before the clock passes 0.
    if (clock == nullptr || !(clock->gameTime > nextEnemyRogueOuchTime))
        return;
    // The modulo keeps the index inside the message table whatever IntegerBelow returns.
    const uint32_t which = RandomNumber::IntegerBelow(PlayMessages::kRogueOuchies) % PlayMessages::kRogueOuchies;
    if (PlayConnections::overlays.showMessage != nullptr)
        PlayConnections::overlays.showMessage(playMessages.rogueOuchies[which], 2, x, y, 0.0, false, false);
    // The timer moves a second on even when no showMessage hook is connected.
    nextEnemyRogueOuchTime = clock->gameTime + 1.0;
}

void DamageCarrier(double amount, double x, double y)
{
    if (Carrier::carrier != nullptr)
        (void)Carrier::carrier->DamageCarrier(amount, x, y);
}

void ApplyFlakContact(double damageRate, double x, double y)
{
    const VideoTimer* clock = VideoTimer::videoTimer;
    if (clock == nullptr)
        return;
    // Scaling by the step keeps the damage per second equal to damageRate at any frame rate.
    // Example: a rate of 20 with a 0.05 s step takes 1 per step.
    const double amount = clock->GetTimeStep() * damageRate;
    const bool showImpact = clock->gameTime > shipHitTimers.flak;
    DamagePlayerAircraft(amount, x, y, showImpact);
    if (showImpact)
        shipHitTimers.flak = clock->gameTime + 0.5;
}

bool RamTimerOpen(double hitTimer)
{
    // Without a video timer this is false, so no ram can land until the clock exists.
    return VideoTimer::videoTimer != nullptr && VideoTimer::videoTimer->gameTime > hitTimer;
}

bool ApplyRam(const RamContact& contact, double* hitTimer)
{
    double impactX = 0.0;
    double impactY = 0.0;
    const double amount = ImpactAmount(contact.centreX, contact.centreY, contact.reachSquared, contact.pointX,
                                       contact.pointY, contact.directionX, contact.directionY, contact.contactDamage,
                                       &impactX, &impactY);
    // When the impact rule gives nothing, the timer stays untouched, and the family tries again on
    // the next step.
    if (!(amount > 0.0))
        return false;
    DamagePlayerAircraft(amount, impactX, impactY, true);
    PlayerAircraft* plane = ControlledAircraft();
    if (plane != nullptr)
        plane->InitiateExtraPush(contact.pushStrength, contact.pushDirection);
    // Without a clock the plane is still hurt and pushed, but the timer does not advance.
    if (VideoTimer::videoTimer != nullptr)
        *hitTimer = VideoTimer::videoTimer->gameTime + 0.5;
    return true;
}
