// A boss's enemy pilot: the arrival, away, taunt and defeat placards it shows through the HUD, and the pauses
// between them.
#pragma once

#include "bosses/BossPilotBlock.h"
#include "foundation/HookSlot.h"

#include <cstdint>

// What the pilot reads of the world each step. The game fills it from the clock, the view and the boss.
struct BossPilotScene {
    double gameTime = 0.0;
    double health = 0.0;         // the boss's health: 0 or below is defeated
    double x = 0.0, y = 0.0;     // the boss's reference position
    double viewX = 0.0, viewY = 0.0;            // the followed point at the screen's centre
    double halfWidth = 0.0, halfHeight = 0.0;   // half the visible area
};

// The HUD's enemy placard as the pilots reach it. A null hook (nothing installed, as in tests without a HUD) never
// accepts a placard. Main thread only.
struct BossPilotHud {
    // True when the placard is idle or settling, so a new one may start.
    static inline bool (*accepts)() = nullptr;
    // Plays the sound category through the placard of `placard` after `delay` seconds, with the normal or mad image;
    // gives the voice's length in seconds (0 when none plays).
    static inline double (*start)(uint32_t placard, uint32_t soundIndex, double delay, bool normalImage) = nullptr;
};

// One pilot per boss, rebuilt from the boss's record copy at every start. The state changes as described whether
// or not the HUD actually shows the placard (it shows nothing with the HUD off or a voice that fails to play).
class BossPilot {
public:
    static constexpr double kVoiceDelay = 1.0;

    void Initialize(const BossPilotBlock& block);
    // One step; the last step of every frame of a live or dying boss, and again once it is defeated.
    void Update(const BossPilotScene& scene);

    [[nodiscard]] static bool OnScreen(const BossPilotScene& scene);

    BossPilotBlock block{};
    bool anyPlacard = false;
    bool arrivalOn = false, awayOn = false, tauntOn = false, defeatOn = false;
    bool arrivalArmed = false;
    bool awaitingArrival = false;
    bool awayArmed = false;
    bool defeatArmed = false;
    double nextPlacardTime = 0.0;
    bool alternate = false;
    uint32_t tauntCount = 0;

private:
    void Start(uint32_t soundIndex, bool normalImage) const;
    void NewPause(double gameTime);
    // Re-arms arrival or away: with taunts in the rotation only once more than one was shown since the last re-arm.
    bool MayRearm();
};

// The list the connection check walks.
inline constexpr HookSlot kBossPilotHudHookList[] = {
    KESTROVA_STATIC_HOOK(BossPilotHud, accepts),
    KESTROVA_STATIC_HOOK(BossPilotHud, start),
};
