// The pool of floaters: sprites that fade in, drift and fade out, optionally bursting into particles.
#pragma once

#include "foundation/HookSlot.h"
#include "foundation/LinkedObjectList.h"
#include "interface/Floater.h"

#include <cstdint>

class SoundEffects;
class SpriteManager;

// One global object, `floaterList`, on a pool of kCapacity floaters set up once at start-up. The particles of a
// burst live in a library above this one: the effects library installs `particleStarter` (one particle of a kind
// at a point with a source velocity), and start-up fails without it as without the particle list itself. Nothing
// in play starts, updates or draws floaters yet; the starters are ready for whatever shows one. Main thread only.
class FloaterList : public LinkedObjectList<Floater> {
public:
    static constexpr uint16_t kCapacity = 1000;
    static constexpr uint32_t kBurstParticles = 100;
    static constexpr uint32_t kBurstParticleKind = 2;
    static constexpr double kDriftAcceleration = 32.0;

    using ParticleStarter = void (*)(uint32_t kind, double x, double y, double velocityX, double velocityY);
    static inline ParticleStarter particleStarter = nullptr;

    FloaterList();

    // Takes the clock, the sprite store, the particle starter and the effect player in that order, then allocates
    // and initialises the pool; false, logged, at the first failure.
    [[nodiscard]] bool Initialize();
    // False when the list is not initialised or no slot is free. A burst starts kBurstParticles particles, each at
    // a point drawn uniformly within the image's frame around (x, y) (two draws each, across first).
    bool StartFloater(SpriteImage* image, double x, double y, double accelerationX, double accelerationY,
                      double fadeInTime, double fadeOutTime, double driftTime, double delay, bool burst);
    // The same with the image looked up in the sprite store; false when it is missing.
    bool StartFloater(uint32_t spriteID, double x, double y, double accelerationX, double accelerationY,
                      double fadeInTime, double fadeOutTime, double driftTime, double delay, bool burst);
    // Half a second in, one second of drift, a second and a half out, towards +x (or -x).
    bool StartHorizontalFloater(uint32_t spriteID, double x, double y, bool towardPositive, bool burst);
    // The same downwards (towardNegative) or upwards.
    bool StartVerticalFloater(uint32_t spriteID, double x, double y, bool towardNegative, bool burst);
    // False while any active floater has not reached its last state.
    [[nodiscard]] bool IsDoneFading() const;
    [[nodiscard]] bool IsInactive() const;
    void DrawFloaters() const;
    [[nodiscard]] bool IsInitialized() const { return initialized; }

    static FloaterList* floaterList;

private:
    bool initialized = false;
    VideoTimer* videoTimer = nullptr;
    SpriteManager* spriteManager = nullptr;
    SoundEffects* soundEffects = nullptr;
};

extern FloaterList floaterList;

// The start-up step: the pool of floaters.
bool InitializeFloaterList();

// The list the connection check walks.
inline constexpr HookSlot kFloaterHookList[] = {
    KESTROVA_STATIC_HOOK(FloaterList, particleStarter),
};
