// The program's event loop: the desktop's events and, while the tick timer is installed, one game tick per turn.
#pragma once

#include "platform/ApplicationEvents.h"

#include <cstdint>

// Stands for the old application event loop and its event-loop timer. A turn polls every pending event and hands
// the application-level ones to the installed handler; then, with a timer installed, it runs the timer's tick.
// When the buffer swap does not wait for the display (headless, or the swap interval was refused), a tick that
// ran no simulation step sleeps about 1 ms, so the loop never spins a core; without a timer the loop waits for
// events. A tick never overlaps another. Main thread only.

using EventLoopTimerProc = void (*)();

// False when a timer is installed already.
bool InstallEventLoopTimer(EventLoopTimerProc proc);
// True when one was installed.
bool RemoveEventLoopTimer();
[[nodiscard]] bool IsEventLoopTimerInstalled();
void SetApplicationEventHandler(ApplicationEvents::Handler handler, void* data);

// Returns once QuitApplicationEventLoop has been called (from a handler or a tick).
void RunApplicationEventLoop();
void QuitApplicationEventLoop();
// The play screen calls it for every simulation step, so the loop knows the tick was paced by the simulation.
void NoteSimulationStepRan();

// A test hook: after that many ticks the desktop's quit request is put into the event queue, as the window's close
// button would; 0 turns it off.
void SetQuitRequestAfterTicks(uint64_t ticks);
[[nodiscard]] uint64_t EventLoopTickCount();
