// The program's connection to the desktop: the application event handler and the handlers of the desktop's
// requests (quit, dropped files).
#pragma once

#include "foundation/HookSlot.h"
#include "platform/ApplicationEvent.h"

#include <cstdint>
#include <span>

// Results the handlers give back to the event pump.
inline constexpr int32_t kEventHandled = 0;
inline constexpr int32_t kEventNotHandled = -9874;

// The game loop's tick timer as the focus changes reach it. The game loop sits above the shell and installs these
// at start-up; until then (and for an entry left empty) a focus change leaves the tick alone.
struct GameTimerHooks {
    bool (*startGameTimer)() = nullptr;
    bool (*stopGameTimer)() = nullptr;
};
void InstallGameTimerHooks(const GameTimerHooks& hooks);
// The installed timer hooks, as the connection check walks them.
[[nodiscard]] std::span<const HookSlot> GameTimerHookList();

// Installs MainEventHandler on the event loop and the desktop request handlers; true.
bool InitializeEventHandlers();
// 0 when all request handlers are in place.
int16_t InstallAppleEventHandlers();

// One application-level event. Focus gained and lost (once the program is initialised) restart and pause the game
// display mode and the tick; the quit command silences everything and sets programQuitting, the hide, preferences
// and about commands are left to the desktop; keyboard and mouse input is queued here only when drawing full screen
// (no window handler takes it then).
int32_t MainEventHandler(const ApplicationEvent& event, void* userData);

// The desktop asks the program to quit: programQuitting is set and the current screen leaves for mode 0.
int32_t HandleQuitApplicationEvent();
// Files dropped on the program: only logged; no document is opened.
int32_t HandleOpenDocumentsEvent(uint32_t fileCount);
