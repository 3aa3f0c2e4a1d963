// One goody: fade-in, drift, wander and bounce, the push to the carrier, hits, collection and its drawing.
#pragma once

#include "display/BaseSprite.h"
#include "player/GoodyManager.h"
#include "player/GoodyPropertiesResource.h"

#include <cstdint>

class Collisions;
class VideoTimer;

// A slot of the goody pool. Keeps a private copy of its record and the record's images (resolved by the goody
// store). State 0 inactive, 1 active (fading in for its first two seconds), 2 fading out; the next update of a
// state-0 goody clears `active` and the pool unlinks it. Main thread only.
class Goody {
public:
    enum GoodyState : uint32_t { kInactive = 0, kActive = 1, kFading = 2 };

    static constexpr double kFadeInTime = 2.0;
    static constexpr double kFadeInJitter = 16.0;
    static constexpr uint16_t kCollisionFlag = 0x20;
    static constexpr int kTrailLength = 5;

    Goody() = default;

    // Caches the clock and the collision field (false without them) and localises the class messages once.
    [[nodiscard]] bool Initialize();
    // False for a null record. `newImages` may be null (a goody without images drifts but draws nothing).
    bool StartGoody(const GoodyPropertiesResource* record, const GoodyImages* newImages, double startX, double startY,
        double startHeight, uint32_t newResourceIndex, bool awayFromPlayer);
    // Random draws in order: speed, heading, spin angle, spin rate, spin sign, halo angle, halo spin rate, halo sign,
    // then the start frames of the two images (when the record asks for them).
    bool ReloadGoodyProperties(const GoodyPropertiesResource* record, const GoodyImages* newImages, bool awayFromPlayer);
    void Update();
    void Draw() const;
    void DrawShadow() const;
    void DrawGlow() const;

    // The plane at (px, py) flying on planeHeading touched a pushable goody; strength is its speed.
    void BounceGoody(double px, double py, double planeHeading, double strength);
    // Particles, fading out or removal, the collection sound, and the message with the pilot's voice.
    void GoodyCollected();
    // A collection that brings the goody back once its fade ends (editor preview).
    void StartTestCollection();
    // A hit of the player's shots at (hx, hy); true when it destroyed the goody. A quiet hit shows no warning.
    bool DamageGoody(double hx, double hy, bool quiet);
    void StartGoodyDamage(double hx, double hy, bool quiet);
    void StartGoodyDestruction();

    // The goody counts as being within the carrier's reach (pushed home).
    [[nodiscard]] bool HasArrived() const { return arrived; }

    BaseSprite sprite;
    VideoTimer* videoTimer = nullptr;
    Collisions* collisions = nullptr;
    bool initialized = false;
    bool active = false;
    GoodyPropertiesResource properties {};
    GoodyImages images;
    uint32_t state = kInactive;
    float x = 0.0f, y = 0.0f;
    float heading = 0.0f, turnRate = 0.0f, targetHeading = 0.0f;
    float sinHeading = 0.0f, cosHeading = 1.0f;
    float speed = 0.0f;
    float angle = 0.0f, spinRate = 0.0f;
    float fadeStart = 0.0f, fadeEnd = 0.0f, fadeFraction = 0.0f;
    float nextTurnTime = 0.0f;
    BaseSprite haloSprite;
    float haloAngle = 0.0f, haloSpinRate = 0.0f, haloScale = 1.0f, haloPulsePhase = 0.0f, haloPulseRate = 0.0f;
    float height = 0.0f;
    float flightParticleAccumulator = 0.0f;
    uint16_t slotIndex = 0;
    bool destroyed = false;
    bool returnsAfterFade = false;
    int32_t hitsLeft = 0;
    float flashPhase = 0.0f;
    float radius = 0.0f, radiusSquared = 0.0f;
    float nextMessageTime = 0.0f;
    char collectedText[64] = {};
    char activationText[64] = {};
    bool fadedIn = true;
    float fadeInStart = 0.0f, fadeInFraction = 0.0f;
    float jitterX = 0.0f, jitterY = 0.0f;
    bool pushed = false;
    float pushSpeed = 0.0f, pushHeading = 0.0f, pushCos = 0.0f, pushSin = 0.0f, pushDeceleration = 0.0f;
    float pushStartHeading = 0.0f;
    float returnVelocityX = 0.0f, returnVelocityY = 0.0f;
    bool returnEnabled = false;
    bool returning = false;
    bool arrived = false;
    bool pushMessageShown = false;
    uint32_t pushCount = 0;
    double lastPushTime = 0.0;
    bool trailUsed[kTrailLength] = {};
    float trailX[kTrailLength] = {}, trailY[kTrailLength] = {};
    float attractionRadiusSquared = 0.0f, arrivalRadiusSquared = 0.0f;
    uint32_t resourceIndex = 0;

    static char goodyFireString[64];
    static char goodyDestructionString[64];
    static char goodyPushToCarrierString[64];
    static bool goodyStringsInitialized;

private:
    void FadeFrom(double now);
    void Wander(double now, double dt);
    void Move(double dt);
    void TurnAtEdges();
    void ReturnToCarrier();
    void UpdateHalo(double dt);
    void ShowMessage(const char* text, uint32_t type, double mx, double my, double messageAngle, uint32_t character,
        bool voiceUsed, uint32_t voiceIndex);
};
