// Weapons: start from the record, arming, moving, automatic fire and the fire modes of the trigger.
#include "weapons/Weapon.h"

#include "foundation/Logger.h"
#include "foundation/Trigonometry.h"
#include "weapons/WeaponManager.h"
#include "weapons/WeaponsReferences.h"
#include "weapons/WeaponsServices.h"

#include <algorithm>
#include <cmath>

using namespace weaponsservices;

// Clears both flags first, so a failed call leaves the weapon inert: Update needs `initialized`,
// and the firing paths need `started`. Fails when the global WeaponManager is not yet set.
// Emitters initialize in slot order and the first failure returns at once, leaving `initialized`
// false.
bool Weapon::Initialize()
{
    initialized = false;
    started = false;
    weaponManager = WeaponManager::weaponManager;
    if (weaponManager == nullptr)
        return false;
    for (Emitter& emitter : emitters) {
        if (!emitter.Initialize())
            return false;
    }
    initialized = true;
    return true;
}

// Scales the slot's offset, then rotates it by the heading and adds it to the position. Heading 0
// (sine 0, cosine 1), offset (2, 3): muzzle at (atX+2, atY+3). Heading π/2 (sine 1, cosine 0): x =
// atX+3, y = atY−2, so "ahead" now points along +x and "right" along −y.
void Weapon::MuzzlePosition(uint32_t slot, double atX, double atY, double sine, double cosine, double offsetScale,
    double* muzzleX, double* muzzleY) const
{
    const double ox = offsetScale * emitterOffsetX[slot];
    const double oy = offsetScale * emitterOffsetY[slot];
    *muzzleX = atX + ox * cosine + oy * sine;
    *muzzleY = atY - ox * sine + oy * cosine;
}

bool Weapon::StartWeapon(uint32_t weaponResourceID, ProjectileOwner newOwner, Emitter::EmitterAim newAim, double newX,
    double newY, double newVelocityX, double newVelocityY, double newHeading, double newHeight, double newTargetX,
    double newTargetY, double newTargetVelocityX, double newTargetVelocityY)
{
    LOG_FUNCTION();
    // Until the record is found the weapon is unstarted, so a failed start fires nothing (not the last record's
    // muzzles).
    started = false;
    // Cleared before the lookup, so a failed start also leaves the weapon inactive.
    active = 0;
    x = newX;
    y = newY;
    velocityX = newVelocityX;
    velocityY = newVelocityY;
    heading = newHeading;
    sinHeading = std::sin(newHeading);
    cosHeading = std::cos(newHeading);
    height = newHeight;
    owner = newOwner;
    aim = newAim;
    resourceID = weaponResourceID;
    targetX = newTargetX;
    targetY = newTargetY;
    targetVelocityX = newTargetVelocityX;
    targetVelocityY = newTargetVelocityY;

    uint32_t index = 0;
    // Turns the resource ID into a record index; on failure the weapon stays unstarted and
    // inactive.
    if (!weaponsreferences::LookUpRecord(weaponManager, weaponResourceID,
            "Could not get weapon resource index from resource %lld.", &index))
        return LOG_FAILURE(false);
    const WeaponPropertiesResource* record = weaponManager->GetRecord(index);
    started = true;
    resourceIndex = index;
    // Bomb data is rebuilt from scratch on each start, so a previous record's sights and mean
    // never carry over.
    meanBombThrow = 0.0;
    for (BombSight& sight : bombSights)
        sight = BombSight {};
    uint32_t bombs = 0;
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        // Only the value 1 marks a slot as used.
        emitterUsed[slot] = record->emitterUsed[slot] == 1;
        emitterID[slot] = record->emitterID[slot];
        emitterIndex[slot] = record->emitterIndex[slot];
        emitterOffsetX[slot] = record->emitterOffsetX[slot];
        emitterOffsetY[slot] = record->emitterOffsetY[slot];
        // The record holds degrees; from here on every use is in radians.
        emitterAngle[slot] = record->emitterAngle[slot] * kDegreesToRadians;
        emitterFired[slot] = false;
        if (!emitterUsed[slot])
            continue;
        double muzzleX = 0.0;
        double muzzleY = 0.0;
        // At start the offsets use scale 1.0. Later moves and shots use the `scale` field.
        MuzzlePosition(slot, x, y, sinHeading, cosHeading, 1.0, &muzzleX, &muzzleY);
        (void)emitters[slot].StartEmitter(emitterID[slot], owner, aim, muzzleX, muzzleY, velocityX, velocityY,
            heading + emitterAngle[slot], height, 0.0, 0.0, 0.0, 0.0);
        // Only bomb-firing emitters feed the bomb sights and the mean throw.
        if (!emitters[slot].firesBombs)
            continue;
        const double distance = emitters[slot].bombThrowDistance;
        // Adds the forward part of the throw. Two bomb slots throwing 100 at 0° and at 60° add 100
        // + 50 = 150, which becomes a mean of 75 after the division below.
        meanBombThrow += distance * Trigonometry::Cos(emitterAngle[slot]);
        // Only the first three bomb slots get a sight, because `bombSights` holds three. Every
        // bomb slot still counts toward the mean.
        if (bombs < 3) {
            bombSights[bombs] = {emitterOffsetX[slot], emitterOffsetY[slot],
                distance * Trigonometry::Cos(emitterAngle[slot]), distance * Trigonometry::Sin(emitterAngle[slot])};
        }
        ++bombs;
    }
    // With no bomb slots the mean stays 0.0 and nothing is divided by zero.
    if (bombs > 0)
        meanBombThrow /= bombs;
    hasSound = record->hasSound == 1;
    soundCategoryID = record->soundCategoryID;
    soundCategoryIndex = record->soundCategoryIndex;
    // The rapid-fire cheat affects only player-owned weapons. It replaces the record's reload
    // interval with 0.01 s.
    reloadInterval = owner == ProjectileOwner::Player && RapidFireCheat() ? kRapidFireReload : record->reloadInterval;
    holdInterval = record->holdInterval;
    chargeTime = record->chargeTime;
    maxChargeFactor = record->maxChargeFactor;
    chargeStartTime = chargeFraction = 0.0;
    charging = false;
    lastShotTime = 0.0;
    // Mode 0 takes the default branch of the trigger FireWeapon: one shot per press at factor 1.
    // The holder must set `fireMode` after this call, because each start resets it.
    fireMode = 0;
    scale = 1.0;
    // Reached only when the record was found. This is the only place a start leaves the weapon
    // active.
    active = 1;
    LOG_RETURN(true);
}

// Only idle emitters in used, started slots are armed. Emitters in any other state keep it.
// Resetting `lastShotTime` lets the next on-demand shot pass the reload check as soon as Now()
// reaches the reload interval.
void Weapon::Activate()
{
    if (!started)
        return;
    active = 1;
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        if (emitterUsed[slot] && emitters[slot].started && emitters[slot].state == Emitter::EmitterState::Idle)
            emitters[slot].state = Emitter::EmitterState::Armed;
    }
    lastShotTime = 0.0;
}

// Every started emitter in a used slot goes idle, whatever its state. With `active` at 0, Update
// and both FireWeapon overloads do nothing.
void Weapon::Deactivate()
{
    if (!started)
        return;
    active = 0;
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        if (emitterUsed[slot] && emitters[slot].started)
            emitters[slot].state = Emitter::EmitterState::Idle;
    }
    lastShotTime = 0.0;
}

// Does not check `started`, so it also moves an unstarted weapon. Each muzzle is placed with the
// current `scale`, and the emitter's heading adds the slot angle. Always returns true; the
// emitters' results are ignored.
bool Weapon::UpdateProperties(double newX, double newY, double newVelocityX, double newVelocityY, double newHeading,
    double newHeight, double newTargetX, double newTargetY, double newTargetVelocityX, double newTargetVelocityY)
{
    x = newX;
    y = newY;
    velocityX = newVelocityX;
    velocityY = newVelocityY;
    heading = newHeading;
    height = newHeight;
    targetX = newTargetX;
    targetY = newTargetY;
    targetVelocityX = newTargetVelocityX;
    targetVelocityY = newTargetVelocityY;
    sinHeading = std::sin(heading);
    cosHeading = std::cos(heading);
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        if (!emitterUsed[slot])
            continue;
        double muzzleX = 0.0;
        double muzzleY = 0.0;
        MuzzlePosition(slot, x, y, sinHeading, cosHeading, scale, &muzzleX, &muzzleY);
        (void)emitters[slot].UpdateProperties(muzzleX, muzzleY, velocityX, velocityY, heading + emitterAngle[slot],
            height, targetX, targetY, targetVelocityX, targetVelocityY);
    }
    return true;
}

// `emitterFired` is rewritten for every slot each frame. Unused slots read false, and used ones
// hold what the emitter's Update returned.
void Weapon::Update()
{
    if (!initialized || !started || active == 0)
        return;
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
        emitterFired[slot] = emitterUsed[slot] && emitters[slot].Update();
}

// Fires every used slot. The result is true if any emitter fired, and the sound plays once, at the
// weapon's position. `lastShotTime` is stamped even when nothing fired, so the reload and hold
// timers restart anyway. Charging always ends here.
bool Weapon::Shoot(double factor)
{
    charging = false;
    bool fired = false;
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        if (!emitterUsed[slot])
            continue;
        double muzzleX = 0.0;
        double muzzleY = 0.0;
        MuzzlePosition(slot, x, y, sinHeading, cosHeading, scale, &muzzleX, &muzzleY);
        fired |= emitters[slot].FireEmitter(muzzleX, muzzleY, velocityX, velocityY, heading + emitterAngle[slot],
            height, fireMode == kHeldFire, factor);
    }
    if (fired && hasSound)
        PlayLocalizedSound(soundCategoryIndex, x, y);
    lastShotTime = Now();
    return fired;
}

// The gates come before the new position is stored. A rejected call leaves the weapon where the
// last call or UpdateProperties put it.
bool Weapon::FireWeapon(double newX, double newY, double newVelocityX, double newVelocityY, double newHeading,
    double newHeight)
{
    if (!started || active == 0 || !Reloaded(Now()))
        return false;
    x = newX;
    y = newY;
    velocityX = newVelocityX;
    velocityY = newVelocityY;
    heading = newHeading;
    height = newHeight;
    sinHeading = std::sin(heading);
    cosHeading = std::cos(heading);
    return Shoot(1.0);
}

bool Weapon::FireWeapon(bool triggerDown, double newX, double newY, double newVelocityX, double newVelocityY,
    double newHeading, double newHeight)
{
    if (!started || active == 0)
        return false;
    // Edge detection across frames: `changed` is true on the press frame and on the release frame.
    // It is tracked only while the weapon is started and active.
    const bool changed = triggerDown != previousTrigger;
    previousTrigger = triggerDown;
    const double now = Now();
    const auto shoot = [&](double factor) {
        x = newX;
        y = newY;
        velocityX = newVelocityX;
        velocityY = newVelocityY;
        heading = newHeading;
        height = newHeight;
        sinHeading = std::sin(heading);
        cosHeading = std::cos(heading);
        return Shoot(factor);
    };
    // True once the hold interval has passed since the last shot. With lastShotTime 5.0 and
    // holdInterval 0.5, it is true from now = 5.5.
    const bool held = lastShotTime + holdInterval <= now;
    switch (fireMode) {
    case kHeldFire:
        // Held fire shoots on the press frame and then again each time the hold interval passes.
        // Every shot also needs the reload interval.
        if (!triggerDown || !Reloaded(now))
            return false;
        if (changed || held)
            return shoot(1.0);
        return false;
    case kChargeFire:
        // A press starts a new charge from zero. It also fires one plain shot if the hold interval
        // has passed. The reload interval is not checked in this mode.
        if (triggerDown && changed) {
            chargeStartTime = now;
            chargeFraction = 0.0;
            charging = true;
            return held ? shoot(1.0) : false;
        }
        if (triggerDown) {
            // The charge grows linearly and stops at 1. With chargeTime 2 and the trigger held for
            // 1 s, the fraction is 0.5.
            chargeFraction = std::min((now - chargeStartTime) / chargeTime, 1.0);
            charging = true;
            return false;
        }
        if (changed) {
            // Released within the hold interval of the last shot: the charge is lost.
            if (!held)
                return false;
            // The factor runs from 1 up to maxChargeFactor. With maxChargeFactor 3 and fraction
            // 0.5, the factor is 1 + 2 × 0.5 = 2.
            return shoot(1.0 + (maxChargeFactor - 1.0) * chargeFraction);
        }
        // Trigger up and unchanged: nothing is charging.
        charging = false;
        return false;
    default:
        // Fires only on the press frame, and only if reloaded. Power-shot mode multiplies the shot
        // by 10, and every other mode uses 1.
        if (!triggerDown || !changed || !Reloaded(now))
            return false;
        return shoot(fireMode == kPowerShot ? kPowerShotFactor : 1.0);
    }
}

// Recomputed from the clock rather than read from `chargeFraction`, so the gauge moves even on
// frames when the trigger handler did not run.
double Weapon::GetWeaponChargeFraction() const
{
    if (active == 0 || !charging || fireMode != kChargeFire)
        return 0.0;
    return std::min((Now() - chargeStartTime) / chargeTime, 1.0);
}

// Checks only `active` and the reload time.
bool Weapon::IsWeaponReadyToFire() const
{
    return active != 0 && Reloaded(Now());
}
