// A segmented arm on a boss: a chain of up to 100 joints that bends toward an aim point, with a turret at its tip.
#pragma once

#include "display/BaseSprite.h"
#include "weapons/ProjectileOwner.h"
#include "weapons/TentaclePropertiesResource.h"
#include "weapons/TentacleSegment.h"
#include "weapons/Turret.h"

#include <cstdint>

class TentacleManager;
class SpriteImage;

// A member of its host (eight on a ground boss, two groups of four on a snake boss). The host writes the
// collision identifier, starts it from a 'TENT' record, writes its aim point and calls UpdateProperties and Update
// every frame, holds it (state 4), and destroys it. Each segment is a joint that seeks the bearing from its own
// joint to the aim point with the turret's turn law at rates interpolated from base to tip; the bend limit then
// keeps it within `maxBend` of its predecessor and the chain is re-laid from the base outward. The tip and the tip
// turret's mount are computed from the angles before the frame's turn, so they trail the chain by one frame.
// States: 0 ended, 1 active, 2 damaged, 3 test, 4 holding. While `enemyUnitsFrozen` (the time-stop) the tentacle
// neither moves nor acts, but it stays in the collision grid with its last bounds, so shots still strike it and a
// solid one still blocks. No allocation after the start. Main thread only.
class Tentacle {
public:
    static constexpr uint32_t kEnded = 0;
    static constexpr uint32_t kActive = 1;
    static constexpr uint32_t kDamaged = 2;
    static constexpr uint32_t kTest = 3;
    static constexpr uint32_t kHolding = 4;
    static constexpr uint32_t kMaximumSegments = TentaclePropertiesResource::kMaximumSegments;

    Tentacle() = default;

    [[nodiscard]] bool Initialize();
    bool StartTentacle(uint32_t tentacleResourceID, double x, double y, double newVelocityX, double newVelocityY,
        double newMountHeading, double newHeight, ProjectileOwner newOwner);
    bool UpdateProperties(double x, double y, double newVelocityX, double newVelocityY, double newMountHeading,
        double newHeight);
    void ComputeProperties();
    void Update();
    void Activate();
    void Damage();
    void TestCollision() { state = kTest; }
    // True when the hit destroyed the tentacle.
    bool DamageTentacle(double damage, double x, double y);
    void DetermineDamagedSegments(double x, double y);
    void Destroy();
    void StartImpactExplosion(double x, double y) const;
    void StartImpactExplosion() const { StartImpactExplosion(mountX, mountY); }
    void StartDeathExplosion() const;
    // The first circle (the tip's, then the segments' from the base) that holds the point.
    bool IsColliding(double x, double y, double* hitX, double* hitY) const;
    bool IsShipColliding(double x, double y, double unused, double* contactX, double* contactY,
        double* normalAngle) const;
    [[nodiscard]] double GetCollisionCircleX(uint32_t segment) const;
    [[nodiscard]] double GetCollisionCircleY(uint32_t segment) const;
    [[nodiscard]] double GetCollisionCircleR() const { return collisionRadius; }
    void Draw() const;
    void Draw(PlayFieldTransform transform, double strength) const;
    void DrawShadow() const;
    void DrawShadow(double strength) const;

    TentacleManager* tentacleManager = nullptr;
    bool initialized = false;
    bool active = false;
    Turret tipTurret;
    uint32_t state = kEnded;
    uint32_t resourceID = 0;
    uint32_t resourceIndex = 0;
    TentaclePropertiesResource properties {}; // the whole record, copied at the start
    SpriteImage* baseImage = nullptr;
    SpriteImage* segmentImage = nullptr;
    SpriteImage* tipImage = nullptr;
    bool hasBaseSprite = false;
    BaseSprite baseSprite;
    bool hasSegmentSprite = false;
    BaseSprite segmentSprite; // drawn once per segment
    bool hasTipSprite = false;
    BaseSprite tipSprite;
    bool hasTurret = false;
    ProjectileOwner owner = ProjectileOwner::EnemyGround;
    uint32_t collisionID = 0; // low 16 bits: the object index registered with the collision grid
    uint32_t collisionKind = 0;
    float mountX = 0.0f;
    float mountY = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float baseX = 0.0f;
    float baseY = 0.0f;
    double tipX = 0.0;
    double tipY = 0.0;
    float tipHeading = 0.0f;
    float turretX = 0.0f;
    float turretY = 0.0f;
    float mountHeading = 0.0f;
    float baseAngle = 0.0f;
    float height = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    float targetVelocityX = 0.0f;
    float targetVelocityY = 0.0f;
    float boundsMinX = 0.0f;
    float boundsMaxX = 0.0f;
    float boundsMinY = 0.0f;
    float boundsMaxY = 0.0f;
    float boundsCentreX = 0.0f;
    float boundsCentreY = 0.0f;
    float boundsRadius = 0.0f;
    float boundsRadiusSquared = 0.0f;
    float health = 0.0f;
    float maxHealth = 0.0f;
    float particleAccumulator = 0.0f;
    TentacleSegment segments[kMaximumSegments];
    float segmentLength = 0.0f;
    float circleOffset = 0.0f;
    float collisionRadius = 0.0f;
    float collisionRadiusSquared = 0.0f;
    float tipRadius = 0.0f;
    bool unregistered = false;
    bool solidToShip = false;

    static inline bool enemyUnitsFrozen = false;

private:
    [[nodiscard]] uint32_t SegmentCount() const;
    void LayChain(bool turnSegments, double dt);
    void RegisterBounds() const;
    void PlaceTip();
    void StartSegmentExplosions(double explosionHeight, bool segmentHeights) const;
    void DrawWith(bool shadow, bool transformed, PlayFieldTransform transform, double strength) const;
};
