// One muzzle of a weapon: fires its record's projectile on demand or in timed bursts of its own.
#pragma once

#include "weapons/ProjectileOwner.h"

#include <cstdint>

class EmitterManager;
class ProjectileList;

// Embedded eight to a Weapon. Started from an 'EMIT' record with its weapon; armed and disarmed by the weapon;
// Update runs the automatic fire, FireEmitter fires one shot straight along the heading it is given. Positions and
// times are kept as f32, headings in radians clockwise from +y. No allocation. Main thread only.
class Emitter {
public:
    // How the automatic fire aims; any other value counts its shots without starting projectiles.
    enum class EmitterAim : uint32_t { Straight = 1, Aimed = 2, Predictive = 3 };
    // 0 idle, 1 armed, 2 waiting for a burst, 3 firing, 4 waiting between shots, 5 burst over.
    enum class EmitterState : uint32_t { Idle = 0, Armed = 1, WaitingForBurst = 2, Firing = 3, WaitingForShot = 4, BurstOver = 5 };

    Emitter() = default;

    [[nodiscard]] bool Initialize();
    bool StartEmitter(uint32_t emitterResourceID, ProjectileOwner newOwner, EmitterAim newAim, double newX,
        double newY, double newVelocityX, double newVelocityY, double newHeading, double newHeight,
        double newTargetX, double newTargetY, double newTargetVelocityX, double newTargetVelocityY);
    bool UpdateProperties(double newX, double newY, double newVelocityX, double newVelocityY, double newHeading,
        double newHeight, double newTargetX, double newTargetY, double newTargetVelocityX,
        double newTargetVelocityY);
    // One step of the automatic fire; true when a projectile was started.
    bool Update();
    // One shot now, straight along the heading; true when the projectile started.
    bool FireEmitter(double newX, double newY, double newVelocityX, double newVelocityY, double newHeading,
        double newHeight, bool heldFire, double chargeFactor);

    EmitterManager* emitterManager = nullptr;
    ProjectileList* projectileList = nullptr;
    bool initialized = false;
    bool started = false;
    // A start found no record: the emitter refuses shots on demand until a start succeeds.
    bool loaded = false;
    EmitterState state = EmitterState::Idle;
    EmitterAim aim = EmitterAim::Straight;
    uint32_t resourceID = 0;
    uint32_t resourceIndex = 0;
    ProjectileOwner owner = ProjectileOwner::Player;
    float x = 0.0f;
    float y = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float heading = 0.0f;
    float height = 0.0f;
    float nextTime = 0.0f;
    uint32_t shotsLeft = 0;
    uint32_t projectileID = 0;
    uint32_t projectileIndex = 0;
    float burstDelayMin = 0.0f;
    float burstDelayMax = 0.0f;
    float shotDelayMin = 0.0f;
    float shotDelayMax = 0.0f;
    uint32_t burstShotsMin = 0;
    uint32_t burstShotsMax = 0;
    float damage = 0.0f;
    bool hasParticle = false;
    uint32_t particleID = 0;
    uint32_t particleIndex = 0;
    uint32_t particleCount = 0;
    bool hasSound = false;
    uint32_t soundCategoryID = 0;
    uint32_t soundCategoryIndex = 0;
    float targetX = 0.0f;
    float targetY = 0.0f;
    float targetVelocityX = 0.0f;
    float targetVelocityY = 0.0f;
    float bombThrowDistance = 0.0f; // forward travel of a bomb from the drop to the landing
    bool firesBombs = false;
    bool particleStreak = false;
    float streakMin = 0.0f; // fractions of the projectile's velocity
    float streakMax = 0.0f;
    double scale = 1.0; // multiplies each shot's damage; shots on demand also draw at this size

private:
    bool FireAutomaticShot();
    void StartMuzzleParticles(double projectileVelocityX, double projectileVelocityY) const;
    [[nodiscard]] uint32_t DrawBurstShots() const;
};
