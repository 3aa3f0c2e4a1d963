// The time stop, the mega escort, the mega weapon and the mega bomb, and what all five specials share.
#include "game/GoodyPowers.h"

#include "game/DamageRules.h"
#include "game/FrameUpdate.h"
#include "game/PowerUnits.h"

#include "audio/SoundEffects.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "effects/DistortionList.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "player/GoodyPropertiesResource.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"

#include <cmath>
#include <numbers>

// The time stop, escort and mega weapon each keep a countdown in a TimedSpecialState. The mega
// weapon's firing schedule and weapon live separately in goodyMegaWeaponFire.
TimedSpecialState goodyTimeStop;
TimedSpecialState goodyMegaEscort;
TimedSpecialState goodyMegaWeapon;
MegaWeaponState goodyMegaWeaponFire;
MegaBombState goodyMegaBomb;

namespace specialsupport {

namespace {
// A sound index equal to this means no sound; SoundOf checks for it.
constexpr uint32_t kNone = 99999999;
// Push strength handed to each family's push hook for a unit the bomb ring strikes.
constexpr double kPushStrength = 256.0;

// The game's heading from a point towards another.
double HeadingTowards(double fromX, double fromY, double toX, double toY)
{
    // Heading 0 points along +y and grows towards +x. A target straight along +x gives atan2 = 0
    // and heading pi/2; a target along +y gives heading 0.
    return std::numbers::pi * 0.5 - std::atan2(toY - fromY, toX - fromX);
}
} // namespace


double Now()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->gameTime : 0.0;
}

// With no timer the step is 0, so every countdown stalls.
double FrameStep()
{
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->GetTimeStep() : 0.0;
}

PlayerAircraft* ControlledPlane()
{
    return PlayerAircraftList::playerAircraftList != nullptr
        ? PlayerAircraftList::playerAircraftList->GetControlledAircraft()
        : nullptr;
}

// A sound is kept only when its used flag is exactly 1 and the index is not kNone.
SpecialEndSound SoundOf(uint32_t used, uint32_t index)
{
    SpecialEndSound sound;
    if (used == 1 && index != kNone) {
        sound.hasSound = true;
        sound.index = index;
    }
    return sound;
}

void Play(const SpecialEndSound& sound)
{
    if (sound.hasSound && SoundEffects::soundEffects != nullptr)
        (void)SoundEffects::soundEffects->PlaySound(sound.index, SoundEffectsPriority::NeverCutOff, nullptr, 0.0,
                                                    nullptr);
}

SpriteImage* ImageOf(uint32_t spriteID)
{
    return SpriteManager::spriteManager != nullptr ? SpriteManager::spriteManager->GetSpriteFromResourceID(spriteID)
                                                   : nullptr;
}

// The kill is credited only when the damage hook returns true. The push is applied whether or not
// the unit was killed, directed from the centre out towards the unit.
void StrikeUnit(const SpecialUnitFamily& family, uint16_t slot, double damage, double centreX, double centreY,
                double unitX, double unitY)
{
    if (family.damage != nullptr && family.damage(slot, damage, unitX, unitY))
        CreditSpecialKill(family.killPoints != nullptr ? family.killPoints(slot) : 0, family.statistic, unitX,
                          unitY);
    if (family.push != nullptr)
        family.push(slot, kPushStrength, HeadingTowards(centreX, centreY, unitX, unitY));
}

} // namespace specialsupport

using namespace specialsupport;

// Every special's kill is credited as the player's.
void CreditSpecialKill(uint32_t points, uint32_t statistic, double x, double y)
{
    CreditKill(ProjectileOwner::Player, points, x, y, false, statistic);
}

// ---- Time stop -----------------------------------------------------------------------------------------------

void StartSpecialTimeStop(const GoodyPropertiesResource* record)
{
    // A time stop collected while one runs adds to it: 3 s left plus a 10 s record gives 13 s, and
    // activeTime becomes that total. The latest record's end sound replaces the earlier one.
    if (record == nullptr)
        return;
    const double duration = record->timeStopTime;
    goodyTimeStop.timeRemaining = goodyTimeStopActive ? goodyTimeStop.timeRemaining + duration : duration;
    goodyTimeStop.activeTime = goodyTimeStop.timeRemaining;
    goodyTimeStop.endSound = SoundOf(record->endingSoundUsed, record->endingSoundIndex);
    goodyTimeStopActive = true;
    PowerUnits::SetFrozen(true);
}

// The countdown drops by the frame step. Once it is at or below zero it is set to 0, units
// unfreeze and the end sound plays.
void UpdateSpecialTimeStop()
{
    goodyTimeStop.timeRemaining -= FrameStep();
    if (goodyTimeStop.timeRemaining > 0.0)
        return;
    goodyTimeStop.timeRemaining = 0.0;
    goodyTimeStopActive = false;
    PowerUnits::SetFrozen(false);
    Play(goodyTimeStop.endSound);
}

// ---- Mega escort ---------------------------------------------------------------------------------------------

void StartSpecialMegaEscort(const GoodyPropertiesResource* record)
{
    // A second escort restarts the countdown at the record's time instead of adding to it.
    PlayerAircraft* plane = ControlledPlane();
    if (record == nullptr || plane == nullptr)
        return;
    goodyMegaEscortActive = true;
    goodyMegaEscort.timeRemaining = goodyMegaEscort.activeTime = record->megaEscortTime;
    goodyMegaEscort.endSound = SoundOf(record->endingSoundUsed, record->endingSoundIndex);
    plane->StartEscortMode(record->megaEscortTime);
}

// The escort ends even without a controlled plane; only the plane call is skipped.
void UpdateSpecialMegaEscort()
{
    goodyMegaEscort.timeRemaining -= FrameStep();
    if (goodyMegaEscort.timeRemaining > 0.0)
        return;
    goodyMegaEscort.timeRemaining = 0.0;
    goodyMegaEscortActive = false;
    if (PlayerAircraft* plane = ControlledPlane())
        plane->EndEscortMode();
    Play(goodyMegaEscort.endSound);
}

// ---- Mega weapon ---------------------------------------------------------------------------------------------

void StartSpecialMegaWeapon(const GoodyPropertiesResource* record)
{
    PlayerAircraft* plane = ControlledPlane();
    if (record == nullptr || plane == nullptr)
        return;
    // Setting lastFireTime to now makes the first shot wait one recharge time.
    goodyMegaWeaponActive = true;
    goodyMegaWeapon.timeRemaining = goodyMegaWeapon.activeTime = record->megaWeaponTime;
    goodyMegaWeaponFire.lastFireTime = Now();
    goodyMegaWeaponFire.randomBearing = record->megaWeaponRandomBearing == 1;
    goodyMegaWeaponFire.rechargeTime = record->megaWeaponRechargeTime;
    goodyMegaWeapon.endSound = SoundOf(record->endingSoundUsed, record->endingSoundIndex);
    Weapon& weapon = goodyMegaWeaponFire.weapon;
    // Initialize runs once. If it fails, the next start tries again.
    if (!goodyMegaWeaponFire.weaponInitialized)
        goodyMegaWeaponFire.weaponInitialized = weapon.Initialize();
    const double x = plane->x;
    const double y = plane->y;
    const double vx = plane->velocityX;
    const double vy = plane->velocityY;
    (void)weapon.StartWeapon(record->megaWeaponID, ProjectileOwner::Player, Emitter::EmitterAim::Straight, x, y, vx,
                             vy, plane->heading, plane->height, x, y, vx, vy);
    weapon.Activate();
}

// On expiry the function returns before the weapon update, so the final frame neither moves the
// weapon nor fires. Without a plane the countdown still runs, but nothing fires.
void UpdateSpecialMegaWeapon()
{
    goodyMegaWeapon.timeRemaining -= FrameStep();
    if (goodyMegaWeapon.timeRemaining <= 0.0) {
        goodyMegaWeapon.timeRemaining = 0.0;
        goodyMegaWeaponActive = false;
        Play(goodyMegaWeapon.endSound);
        return;
    }
    PlayerAircraft* plane = ControlledPlane();
    if (plane == nullptr)
        return;
    Weapon& weapon = goodyMegaWeaponFire.weapon;
    const double x = plane->x;
    const double y = plane->y;
    const double vx = plane->velocityX;
    const double vy = plane->velocityY;
    (void)weapon.UpdateProperties(x, y, vx, vy, plane->heading, plane->height, x, y, vx, vy);
    weapon.Update();
    if (Now() > goodyMegaWeaponFire.lastFireTime + goodyMegaWeaponFire.rechargeTime) {
        // The schedule keeps its rhythm: at most one shot per frame, however far behind it falls.
        goodyMegaWeaponFire.lastFireTime += goodyMegaWeaponFire.rechargeTime;
        // A random bearing adds a random fraction of a full turn to the plane's heading.
        const double offset = goodyMegaWeaponFire.randomBearing ? RandomNumber::Fraction() * RandomNumber::kFullTurn
                                                                : 0.0;
        (void)weapon.FireWeapon(x, y, vx, vy, plane->heading + offset, plane->height);
    }
}

// ---- Mega bomb -----------------------------------------------------------------------------------------------

void StartSpecialMegaBomb(const GoodyPropertiesResource* record)
{
    PlayerAircraft* plane = ControlledPlane();
    if (record == nullptr || plane == nullptr)
        return;
    // The bomb centre stays where the plane was at the start. The image scale is the inverse of
    // half the drawn width: a width of 64 gives 1/32. A zero width leaves hasImage false, so no
    // division happens. Zeroed radii make the first update's ring start at the centre.
    MegaBombState& bomb = goodyMegaBomb;
    goodyMegaBombActive = true;
    bomb.x = plane->x;
    bomb.y = plane->y;
    bomb.startTime = Now();
    bomb.lifeTime = record->megaBombTime;
    bomb.endTime = bomb.startTime + bomb.lifeTime;
    bomb.image = ImageOf(record->megaBombImageID);
    bomb.hasImage = bomb.image != nullptr && bomb.image->drawnWidth > 0.0;
    if (bomb.hasImage)
        bomb.imageScale = 1.0 / (0.5 * bomb.image->drawnWidth);
    bomb.maximumRadius = record->megaBombRadius;
    bomb.currentRadius = bomb.currentRadiusSquared = bomb.lastRadiusSquared = bomb.opacity = 0.0;
    bomb.enemyDamage = record->megaBombDamage;
    bomb.endSound = SoundOf(record->endingSoundUsed, record->endingSoundIndex);
    if (DistortionList::distortionList != nullptr)
        (void)DistortionList::distortionList->StartDistortion(record->megaBombDistortion, bomb.x, bomb.y, false,
                                                              nullptr, nullptr, nullptr);
}

namespace {

// Handed through forEach's void pointer so SweepUnit reaches the family and the bomb.
struct RingSweep {
    const SpecialUnitFamily* family = nullptr;
    const MegaBombState* bomb = nullptr;
};

// The square test cheaply drops units outside the ring's box. A unit is struck only when its
// squared distance lies between last frame's and this frame's squared radius. With a previous
// radius of 100 and a current one of 120, a unit at 110 is hit now, while one at 90 was hit on an
// earlier frame.
void SweepUnit(void* context, uint16_t slot, const bool* active, const double* x, const double* y)
{
    const RingSweep& sweep = *static_cast<const RingSweep*>(context);
    const MegaBombState& bomb = *sweep.bomb;
    if (active == nullptr || !*active)
        return;
    const double unitX = *x;
    const double unitY = *y;
    const double dx = unitX - bomb.x;
    const double dy = unitY - bomb.y;
    const double r = bomb.currentRadius;
    if (std::abs(dx) > r || std::abs(dy) > r)
        return;
    const double distanceSquared = dx * dx + dy * dy;
    if (distanceSquared < bomb.lastRadiusSquared || distanceSquared > bomb.currentRadiusSquared)
        return;
    StrikeUnit(*sweep.family, slot, bomb.enemyDamage, bomb.x, bomb.y, unitX, unitY);
}

} // namespace

void UpdateSpecialMegaBomb()
{
    MegaBombState& bomb = goodyMegaBomb;
    const double now = Now();
    // The end time is startTime plus lifeTime; once reached, the bomb stops and its end sound
    // plays.
    if (now >= bomb.endTime) {
        goodyMegaBombActive = false;
        Play(bomb.endSound);
        return;
    }
    // f is the share of the bomb's life already gone. A zero lifetime counts as fully grown, f =
    // 1.
    const double f = bomb.lifeTime > 0.0 ? (now - bomb.startTime) / bomb.lifeTime : 1.0;
    bomb.currentRadius = specialgeometry::BombRadius(f, bomb.maximumRadius);
    bomb.currentRadiusSquared = bomb.currentRadius * bomb.currentRadius;
    bomb.opacity = specialgeometry::BombOpacity(f);
    // Every unit kind is swept, and kinds with no family are skipped.
    for (uint32_t kind = 0; kind < static_cast<uint32_t>(SpecialUnitKind::count); ++kind) {
        const SpecialUnitFamily* family = PowerUnits::Find(static_cast<SpecialUnitKind>(kind));
        if (family == nullptr)
            continue;
        RingSweep sweep{family, &bomb};
        family->forEach(&sweep, SweepUnit);
    }
    // Stored so the next frame's ring begins where this one ended.
    bomb.lastRadiusSquared = bomb.currentRadiusSquared;
}

// ---- Shared --------------------------------------------------------------------------------------------------

void UpdateSpecialPowers()
{
    // The updates run in a fixed order, each only while its flag is set.
    if (goodyTimeStopActive)
        UpdateSpecialTimeStop();
    if (goodyMegaWeaponActive)
        UpdateSpecialMegaWeapon();
    if (goodyMegaBombActive)
        UpdateSpecialMegaBomb();
    if (goodyMegaBallActive)
        UpdateSpecialMegaBall();
    if (goodyMegaEscortActive)
        UpdateSpecialMegaEscort();
}

void ClearSpecialPowerStates()
{
    // Units are unfrozen only if a time stop was running, before its flag is cleared.
    if (goodyTimeStopActive)
        PowerUnits::SetFrozen(false);
    goodyTimeStopActive = goodyMegaWeaponActive = goodyMegaBombActive = false;
    goodyMegaBallActive = goodyMegaEscortActive = false;
    goodyTimeStop.timeRemaining = goodyMegaEscort.timeRemaining = goodyMegaWeapon.timeRemaining = 0.0;
    goodyMegaBall.timeRemaining = 0.0;
    // The mega ball's swoosh image is looked up once and kept across clears.
    if (goodyMegaBall.swooshImage == nullptr)
        goodyMegaBall.swooshImage = ImageOf(MegaBallState::kSwooshSpriteID);
}
