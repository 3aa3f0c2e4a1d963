// The started program with play installed: a game begun on the demo scenario, and the steps that take it from
// screen to screen as a player would.
#pragma once

#include "game/GameMode.h"

#include <cstdint>
#include <string>

namespace playtest {

// The program started (once per process) with every play library installed, the demo scenario loaded and a game
// of `gameType` (General's game type: a campaign by default) begun at `level` (from 0) as the level selection
// begins one; the briefing is then requested. False (with the reason in the test's failure) when any of it fails.
bool BeginGame(int32_t level, uint32_t gameType = 0);
// Ticks until the mode machine has entered `mode` and the screen is uncovered; false when it does not happen.
bool ReachMode(GameMode mode, int limit = 3000);
// From the briefing: go on to the hangar, launch, and wait until play is uncovered.
bool ReachPlayThroughTheHangar();
// A key typed as the window types it: the raw character and the key code.
void PressEscape();
void PressArrow(uint8_t rawCharacter);
inline constexpr uint8_t kRawLeft = 28, kRawRight = 29, kRawUp = 30, kRawDown = 31;
// The pointer moved to (x, y) of the screen (y downward), then one tick.
void MovePointer(int32_t x, int32_t y);
// Whatever a test left running is ended: the game, the faders, the flags of play.
void EndGame();

// A headless run's settings, undone however the test ends: the tests after it in the process play as the program
// does without the hooks (no run that ends in the menus, no seed, no log, no script, the suite's own tick count).
class HookedRun {
public:
    HookedRun();
    ~HookedRun();
    HookedRun(const HookedRun&) = delete;
    HookedRun& operator=(const HookedRun&) = delete;

    // The program started and the hooks set in the environment (KESTROVA_PLAY, KESTROVA_SEED ...) read, as main()
    // has it: play over the menus' stand-in, the next stage's set-up, the hooks read before the start. False, with
    // the reason in `error`, when the program does not start or a hook is malformed.
    static bool Start(std::string* error);

private:
    uint32_t (*tickCount)();
};

} // namespace playtest
