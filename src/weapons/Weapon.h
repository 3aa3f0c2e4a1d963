// A holder's weapon: up to eight muzzles with a firing sound, automatic fire and the player's fire modes.
#pragma once

#include "weapons/Emitter.h"
#include "weapons/ProjectileOwner.h"
#include "weapons/WeaponPropertiesResource.h"

#include <cstdint>

class WeaponManager;

// Embedded in its holder (three in a player plane, two in an enemy flier, one in a turret). StartWeapon reads a
// 'WEAP' record and leaves the weapon active with idle emitters; Activate arms the emitters' automatic fire,
// Deactivate stops it and fire on demand. The holder moves the weapon every frame (UpdateProperties) and fires it
// on demand: computer holders whenever the reload interval has passed, the player through a fire mode. Muzzle
// offsets: x to the right of the heading, y ahead; headings in radians clockwise from +y. A failed start leaves
// the weapon unstarted: it fires nothing until a start succeeds. No allocation. Main thread only.
class Weapon {
public:
    static constexpr uint32_t kSlotCount = WeaponPropertiesResource::kSlotCount;
    // fireMode: set by the holder after the start.
    static constexpr uint32_t kHeldFire = 1;
    static constexpr uint32_t kChargeFire = 2;
    static constexpr uint32_t kPowerShot = 3; // one shot per press with charge factor 10
    static constexpr double kPowerShotFactor = 10.0;
    static constexpr double kRapidFireReload = 0.01;

    struct BombSight {
        double offsetX = 0.0;
        double offsetY = 0.0;
        double throwX = 0.0;
        double throwY = 0.0;
    };

    Weapon() = default;

    [[nodiscard]] bool Initialize();
    bool StartWeapon(uint32_t weaponResourceID, ProjectileOwner newOwner, Emitter::EmitterAim newAim, double newX,
        double newY, double newVelocityX, double newVelocityY, double newHeading, double newHeight,
        double newTargetX, double newTargetY, double newTargetVelocityX, double newTargetVelocityY);
    void Activate();
    void Deactivate();
    bool UpdateProperties(double newX, double newY, double newVelocityX, double newVelocityY, double newHeading,
        double newHeight, double newTargetX, double newTargetY, double newTargetVelocityX,
        double newTargetVelocityY);
    // The emitters' automatic fire.
    void Update();
    // Computer holders: every muzzle at once when the reload interval has passed.
    bool FireWeapon(double newX, double newY, double newVelocityX, double newVelocityY, double newHeading,
        double newHeight);
    // The player's trigger, once per frame, by `fireMode`.
    bool FireWeapon(bool triggerDown, double newX, double newY, double newVelocityX, double newVelocityY,
        double newHeading, double newHeight);
    [[nodiscard]] double GetWeaponChargeFraction() const;
    [[nodiscard]] bool IsWeaponReadyToFire() const;

    WeaponManager* weaponManager = nullptr;
    bool initialized = false;
    bool started = false;
    uint32_t active = 0;
    Emitter::EmitterAim aim = Emitter::EmitterAim::Straight;
    uint32_t resourceID = 0;
    uint32_t resourceIndex = 0;
    ProjectileOwner owner = ProjectileOwner::Player;
    double x = 0.0;
    double y = 0.0;
    double velocityX = 0.0;
    double velocityY = 0.0;
    double heading = 0.0;
    double height = 0.0;
    double sinHeading = 0.0;
    double cosHeading = 1.0;
    bool previousTrigger = false;
    Emitter emitters[kSlotCount];
    bool emitterUsed[kSlotCount] = {};
    uint32_t emitterID[kSlotCount] = {};
    uint32_t emitterIndex[kSlotCount] = {};
    double emitterOffsetX[kSlotCount] = {};
    double emitterOffsetY[kSlotCount] = {};
    double emitterAngle[kSlotCount] = {}; // radians
    bool emitterFired[kSlotCount] = {};
    bool hasSound = false;
    uint32_t soundCategoryID = 0;
    uint32_t soundCategoryIndex = 0;
    double reloadInterval = 0.0;
    double lastShotTime = 0.0;
    uint32_t fireMode = 0;
    double holdInterval = 0.0;
    double chargeStartTime = 0.0;
    double chargeFraction = 0.0;
    double chargeTime = 0.0;
    bool charging = false;
    double targetX = 0.0;
    double targetY = 0.0;
    double targetVelocityX = 0.0;
    double targetVelocityY = 0.0;
    double meanBombThrow = 0.0;
    BombSight bombSights[3];
    double maxChargeFactor = 1.0;
    double scale = 1.0; // on the muzzle offsets

private:
    void MuzzlePosition(uint32_t slot, double atX, double atY, double sine, double cosine, double offsetScale,
        double* muzzleX, double* muzzleY) const;
    bool Shoot(double factor);
    [[nodiscard]] bool Reloaded(double now) const { return lastShotTime + reloadInterval <= now; }
};
