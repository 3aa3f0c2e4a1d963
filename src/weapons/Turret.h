// A gun on a mount: carries one weapon, aims and turns by its record, recoils its barrels, smokes and explodes.
#pragma once

#include "display/BaseSprite.h"
#include "weapons/ProjectileOwner.h"
#include "weapons/Weapon.h"

#include <cstdint>

class SpriteImage;
class TurretManager;

// A member of its host (ground units, air barriers, bosses, the carrier, a tentacle's tip), never pooled. The host
// starts it from a 'TURR' record, writes its aim point and gives it the mount of each frame (UpdateProperties, then
// Update), holds its fire (state 4 with the weapon deactivated) and destroys it. Angles in radians; a heading h
// points along (sin h, cos h); an offset (ox, oy) in a frame turned by a lies at R(a)(ox, oy) =
// (ox cos a + oy sin a, -ox sin a + oy cos a). The turn law: accelerate toward the desired speed, which is full
// speed outside the braking angle and proportional to the remaining angle inside it. While `enemyUnitsFrozen`
// (the time-stop) the turret does not update at all. No allocation. Main thread only.
class Turret {
public:
    // 0 not started, 1 active, 2 damaged, 3 destroyed, 4 holding fire.
    static constexpr uint32_t kNotStarted = 0;
    static constexpr uint32_t kActive = 1;
    static constexpr uint32_t kDamaged = 2;
    static constexpr uint32_t kDestroyed = 3;
    static constexpr uint32_t kHolding = 4;

    Turret() = default;

    [[nodiscard]] bool Initialize();
    bool StartTurret(uint32_t turretResourceID, double x, double y, double newVelocityX, double newVelocityY,
        double newMountHeading, double turretHeading, double newHeight, ProjectileOwner newOwner);
    bool UpdateProperties(double x, double y, double newVelocityX, double newVelocityY, double newMountHeading,
        double newHeight);
    void ComputeLocations();
    void Update();
    void Activate();
    void Damage();
    void Destroy();
    void Draw() const;
    void Draw(PlayFieldTransform transform, double strength) const;
    void DrawShadow() const;
    void DrawShadow(double strength) const;

    struct Barrel {
        bool used = false;
        bool hasSprite = false;
        BaseSprite sprite;
        float x = 0.0f;
        float y = 0.0f;
        float angle = 0.0f;        // the emitter's angle from the turret's heading
        float recoilOffset = 0.0f; // 0 or negative, along the barrel's firing line
        float recoilSpeed = 0.0f;
    };

    TurretManager* turretManager = nullptr;
    bool initialized = false;
    bool active = false;
    Weapon weapon;
    uint32_t state = kNotStarted;
    uint32_t resourceID = 0;
    uint32_t resourceIndex = 0;
    bool hasBaseSprite = false;
    BaseSprite baseSprite;
    SpriteImage* baseImage = nullptr; // also the source image of the death explosion
    bool hasGunSprite = false;
    BaseSprite gunSprite;
    bool hasDestroyedSprite = false;
    BaseSprite destroyedSprite;
    ProjectileOwner owner = ProjectileOwner::EnemyGround;
    float mountX = 0.0f;
    float mountY = 0.0f;
    float baseX = 0.0f;
    float baseY = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float gunX = 0.0f; // the turret aims from here
    float gunY = 0.0f;
    float pivotOffsetX = 0.0f;
    float pivotOffsetY = 0.0f;
    bool hasWeapon = false;
    uint32_t weaponID = 0;
    float weaponX = 0.0f;
    float weaponY = 0.0f;
    float weaponOffsetX = 0.0f;
    float weaponOffsetY = 0.0f;
    float baseOffsetX = 0.0f;
    float baseOffsetY = 0.0f;
    float gunOffsetX = 0.0f;
    float gunOffsetY = 0.0f;
    float mountHeading = 0.0f;
    float heading = 0.0f;
    float relativeHeading = 0.0f;
    float height = 0.0f;
    float turnSpeed = 0.0f;
    float targetHeading = 0.0f;
    float timeToFullSpeed = 0.0f;
    float brakingAngle = 0.0f;
    // The aim point and its velocity, written by the host before every UpdateProperties; the velocity is unused.
    float targetX = 0.0f;
    float targetY = 0.0f;
    float targetVelocityX = 0.0f;
    float targetVelocityY = 0.0f;
    uint32_t aimMode = 1;
    Barrel barrels[Weapon::kSlotCount];
    bool damageParticleUsed = false;
    uint32_t damageParticleIndex = 0;
    float damageParticleRate = 0.0f;
    float particleAccumulator = 0.0f;
    float maxTurnRate = 0.0f;
    float turnAcceleration = 0.0f;
    bool barrelsRecoil = false;
    float recoilKickSpeed = 0.0f;
    float recoilDistance = 0.0f;
    float recoilReturnSpeed = 0.0f;
    bool hasBarrelImage = false;
    SpriteImage* barrelImage = nullptr;
    bool deathExplosionUsed = false;
    uint32_t deathExplosionIndex = 0;
    bool deathSoundUsed = false;
    uint32_t deathSoundIndex = 0;

    // Set while the time-stop special runs.
    static inline bool enemyUnitsFrozen = false;

private:
    void Turn(double dt);
    void DrawWith(bool shadow, bool transformed, PlayFieldTransform transform, double strength) const;
};

// The speed a joint wants to turn at: full speed outside the braking angle, in proportion inside it; zero when the
// joint cannot accelerate (a braking angle that is not positive). Shared by turrets and tentacle segments.
[[nodiscard]] double DesiredTurnSpeed(double difference, double maximumRate, double brakingAngle);
// `speed` moved toward `desired` by at most `step`, without passing it.
[[nodiscard]] double ApproachTurnSpeed(double speed, double desired, double step);
