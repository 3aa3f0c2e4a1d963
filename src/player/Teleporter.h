// One teleporter: arming, drift and spin, damage and smoke, the activation, and its drawing.
#pragma once

#include "display/BaseSprite.h"
#include "player/TeleporterManager.h"
#include "player/TeleporterPropertiesResource.h"

#include <cstdint>

class Collisions;
class VideoTimer;

// A slot of the teleporter pool with a private copy of its record and the record's images. It is armed (`ready`)
// while it sits in the collision grid; the plane emerging from it disarms it until the plane has left its teleport
// radius and, when the record asks, the re-arm delay has passed. State 1 active, 2 damaged (still drawn and
// drifting, never teleporting), 3 destroyed (freed at the next update), 4 collision test. Main thread only.
class Teleporter {
public:
    enum TeleporterState : uint32_t { kInactive = 0, kActive = 1, kDamaged = 2, kDestroyed = 3, kCollisionTest = 4 };

    static constexpr uint16_t kCollisionFlag = 0x80;

    Teleporter() = default;

    // Caches the clock and the collision field; false without them.
    [[nodiscard]] bool Initialize();
    // Always true for a record. `newImages` may be null: the teleporter then works but draws nothing.
    bool StartTeleporter(const TeleporterPropertiesResource* record, const TeleporterImages* newImages,
        uint32_t newResourceID, double startX, double startY, double startHeading, double startHeight);
    // Random draws in order: health, speed (when it wanders), base angle, base rate, base sign, then the overlay's.
    bool ReloadTeleporterProperties(const TeleporterPropertiesResource* record, const TeleporterImages* newImages);
    void Update();
    void Draw() const;
    void DrawShadow() const;
    void DrawGlow() const;

    // The plane came out here: disarmed until it has left the teleport radius.
    void ShipEmerged();
    // A hit of the player's shots at (hx, hy) on a damageable teleporter in state 1 or 2; true when it destroyed it.
    bool DamageTeleporter(double damage, double hx, double hy);
    // The plane entered it: disarmed when the record has a re-arm delay, the activation sounds and distortion.
    void TeleporterActivated();
    // Health back to its maximum and state 1.
    void Activate();
    void TestCollision();
    void Destroy();

    [[nodiscard]] bool IsReady() const { return ready; }

    VideoTimer* videoTimer = nullptr;
    Collisions* collisions = nullptr;
    bool initialized = false;
    bool active = false;
    uint32_t state = kInactive;
    TeleporterPropertiesResource properties {};
    TeleporterImages images;
    bool hasBaseSprite = false;
    BaseSprite baseSprite;
    bool hasOverlaySprite = false;
    BaseSprite overlaySprite;
    bool hasRechargeSprite = false;
    BaseSprite rechargeSprite;
    float x = 0.0f, y = 0.0f;
    float speed = 0.0f;
    float heading = 0.0f, turnRate = 0.0f, targetHeading = 0.0f;
    float sinHeading = 0.0f, cosHeading = 1.0f;
    float nextTurnTime = 0.0f;
    float baseAngle = 0.0f, baseSpinRate = 0.0f, overlayAngle = 0.0f, overlaySpinRate = 0.0f;
    float height = 0.0f;
    float damageParticleAccumulator = 0.0f;
    float health = 0.0f, maximumHealth = 0.0f;
    float damageParticleHealth[TeleporterPropertiesResource::kSmokePoints] = {};
    float collisionRadius = 0.0f, collisionRadiusSquared = 0.0f;
    float teleportRadius = 0.0f, teleportRadiusSquared = 0.0f;
    bool ready = false;
    float lastTeleportTime = 0.0f;
    bool emerged = false;
    float overlayScale = 1.0f;
    bool overlayFirst = false;
    uint16_t slotIndex = 0;
    uint32_t resourceID = 0;

private:
    void Arm(double now);
    void Smoke(double dt);
    void StartExplosionAndSound(uint32_t explosionIndex, uint32_t soundUsed, uint32_t soundIndex, double ex,
        double ey) const;
};
