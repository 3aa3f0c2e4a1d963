// The pool of every shot in the game, its starters and the passes the game loop makes over it.
#pragma once

#include "foundation/ObjectList.h"
#include "weapons/Projectile.h"
#include "weapons/ProjectileOwner.h"

#include <cstdint>

class WeaponsField;
class ProjectileManager;
class ProjectileTarget;
struct ProjectilePropertiesResource;
struct ProjectileImages;
class SpriteImage;
class SpriteManager;

// The global `projectileList`. 250 projectiles, allocated once by Initialize and kept for the run; a start takes
// the lowest free slot and a full pool refuses the shot (nothing in flight is displaced). A shot is started by a
// 'PROJ' record index of ProjectileManager; the record is converted into ProjectileProperties on the starter's
// stack. The level set-up ends every shot, fills the four shared images and installs the play field; the damage
// rules of every family that can be hit connect themselves as targets. Main thread only.
class ProjectileList {
public:
    static constexpr uint16_t kPoolSize = 250;
    static constexpr uint32_t kMaximumTargets = 16;
    static constexpr uint32_t kLockBracketID = 53001;
    static constexpr uint32_t kImpactIndicatorID = 53008;
    static constexpr uint32_t kTracerID = 53010;
    static constexpr uint32_t kLockWarningID = 53011;

    struct SharedImage {
        uint32_t resourceID = 99999999;
        SpriteImage* image = nullptr;
    };

    ProjectileList();
    ~ProjectileList();
    ProjectileList(const ProjectileList&) = delete;
    ProjectileList& operator=(const ProjectileList&) = delete;

    [[nodiscard]] bool Initialize();
    [[nodiscard]] bool IsInitialized() const { return initialized; }

    // The level's play field (collision field, type grid, doodads); null removes it.
    void SetField(WeaponsField* newField);
    // The level set-up: ends every shot in the air (bombs land where they are), trims the pool and fetches the
    // shared images from the sprite store.
    void PrepareForLevel();
    // Every shot ended outright, none landing or sounding: the scenario whose records and images they use is
    // about to be freed.
    void RemoveAll();

    static void SetProjectileProperties(ProjectileProperties* props, const ProjectilePropertiesResource& record,
        const ProjectileImages& images);

    // Each false (and *out null, when given) when the record, its image or a free slot is missing.
    bool StartProjectile(uint32_t projectileIndex, double x, double y, double heading, double height, double damage,
        double velocityX, double velocityY, Projectile** out, ProjectileOwner owner, bool heldFire,
        double chargeFactor);
    bool StartAimedProjectile(uint32_t projectileIndex, double x, double y, double targetX, double targetY,
        double height, double damage, double velocityX, double velocityY, Projectile** out, ProjectileOwner owner,
        bool heldFire, double chargeFactor);
    bool StartPredictiveProjectile(uint32_t projectileIndex, double x, double y, double targetX, double targetY,
        double targetVelocityX, double targetVelocityY, double height, double damage, double velocityX,
        double velocityY, Projectile** out, ProjectileOwner owner, bool heldFire, double chargeFactor);
    bool StartProjectileWithResourceID(uint32_t projectileID, double x, double y, double heading, double height,
        double damage, double velocityX, double velocityY, Projectile** out, ProjectileOwner owner, bool heldFire,
        double chargeFactor);

    // The frame's passes: missile targeting (before the families update), the update, the hits, the three draws.
    void UpdateTargeting();
    void Update();
    void CollideWithTargets();
    void Draw() const;

    // A family's damage rule; false when all places are taken or it is connected already. Null is ignored.
    bool ConnectTarget(ProjectileTarget* target);
    void DisconnectTarget(ProjectileTarget* target);

    [[nodiscard]] uint16_t ObjectCount() const { return pool.ObjectCount(); }
    [[nodiscard]] uint32_t ActiveCount() const;
    [[nodiscard]] Projectile* GetProjectile(uint16_t index) const { return pool.GetObject(index); }

    SharedImage lockBracket;
    SharedImage impactIndicator;
    SharedImage lockWarning;
    SharedImage tracer;

    // Always false in the game: when set, every bomb of StartProjectile ends on its own after landing.
    static bool bombAutoDeactivation;
    static ProjectileList* projectileList;

private:
    enum class Aim { Straight, Aimed, Predictive };
    struct StartArguments {
        Aim aim;
        double x, y, heading, targetX, targetY, targetVelocityX, targetVelocityY, height, damage, velocityX,
            velocityY;
        ProjectileOwner owner;
        bool heldFire;
        double chargeFactor;
    };
    bool Start(uint32_t projectileIndex, const StartArguments& arguments, Projectile** out);

    ObjectList<Projectile> pool;
    bool initialized = false;
    SpriteManager* spriteManager = nullptr;
    ProjectileManager* projectileManager = nullptr;
    ProjectileTarget* targets[kMaximumTargets] = {};
    uint32_t targetCount = 0;
    ProjectileList* previousInstance = nullptr;
};

extern ProjectileList projectileList;
