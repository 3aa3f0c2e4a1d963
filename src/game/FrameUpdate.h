// One simulation step of play (0.01 s of game time): input, every family in its fixed order, collisions, the
// level's stages, and the rules for a lost plane, the hangar, the carrier's loss and the game's end.
#pragma once

#include "game/LevelStageMachine.h"

#include "foundation/HookSlot.h"
#include "shell/InputCommands.h"

// Cheat keys (toggled only while the cheat keys are on) and the zoom key.
extern bool key1Down, key2Down, key3Down, key4Down, key7Down, tabKeyDown;
extern double nextAircraftUpdateTime;
// The special powers run and draw only while their flag is set; the level start clears them.
extern bool goodyTimeStopActive, goodyMegaWeaponActive, goodyMegaBombActive, goodyMegaBallActive,
    goodyMegaEscortActive;

// The special powers' steps, installed by the library that builds them; null until then.
struct SpecialPowerHooks {
    void (*update)() = nullptr;
    // Play-field effects (screen false) or the timers over the game area (screen true).
    void (*draw)(bool screen) = nullptr;
    void (*clear)() = nullptr;
};
extern SpecialPowerHooks specialPowerHooks;

// Where a step's commands come from instead of the control sets (the input script); null for the control sets.
using CommandSource = void (*)(InputCommands* keyboard, InputCommands* device);
extern CommandSource commandSource;

// The lists the connection check walks.
inline constexpr HookSlot kSpecialPowerHookList[] = {
    KESTROVA_HOOK(specialPowerHooks, update),
    KESTROVA_HOOK(specialPowerHooks, draw),
    KESTROVA_HOOK(specialPowerHooks, clear),
};
KESTROVA_HOOKS_COVER(SpecialPowerHooks, kSpecialPowerHookList);
inline constexpr HookSlot kCommandSourceHookList[] = {
    HookSlot {"commandSource", &commandSource, "null: the commands come from the control sets, not a script"},
};

// The merge of the two records: a flag held in either, the device's turn and thrust when not 0.
[[nodiscard]] InputCommands MergeCommands(const InputCommands& keyboard, const InputCommands& device);

void UpdateGameObjects();
// The machine's view of this step.
[[nodiscard]] LevelStageMachine::Context StageContext();
void ClearSpecialPowers();
void DrawSpecialPowers(bool screen);
// Starts the 4 s delay after which a game still running ends (game-over flag set, in-game flag cleared).
void RunGameOverDelay();
// The carrier, when it floats, launches the controlled plane on its automatic take-off run, the view zoomed in over
// the deck: at a level's start, after the hangar and for survival's next plane.
void LaunchFromCarrier();
