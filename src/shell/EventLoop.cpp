// The event loop: events, the tick, and the pause that keeps an unpaced loop from spinning.
#include "shell/EventLoop.h"

#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"

namespace {

// At most one timer is kept; InstallEventLoopTimer refuses a second until RemoveEventLoopTimer
// clears it.
EventLoopTimerProc timerProc = nullptr;
ApplicationEvents::Handler eventHandler = nullptr;
void* eventHandlerData = nullptr;
// Cleared at the start of every RunApplicationEventLoop, so a request made before entering does
// not end the new loop.
bool quitRequested = false;
bool stepRan = false;
// Counts ticks across every run of the loop and is never reset; each run logs only its own share,
// measured from firstTick.
uint64_t ticks = 0;
uint64_t quitAfterTicks = 0;
// Ensures the quit request is pushed once; a failed push leaves it false, so the push is retried
// on the next tick.
bool quitRequestPushed = false;

// While no timer runs (the program is in the background) the loop only waits for the desktop.
constexpr int32_t kIdleWaitMilliseconds = 10;
constexpr uint32_t kUnpacedTickSleepMilliseconds = 1;

} // namespace

bool InstallEventLoopTimer(EventLoopTimerProc proc)
{
    if (timerProc != nullptr || proc == nullptr)
        return false;
    timerProc = proc;
    return true;
}

bool RemoveEventLoopTimer()
{
    const bool installed = timerProc != nullptr;
    timerProc = nullptr;
    return installed;
}

bool IsEventLoopTimerInstalled()
{
    return timerProc != nullptr;
}

void SetApplicationEventHandler(ApplicationEvents::Handler handler, void* data)
{
    eventHandler = handler;
    eventHandlerData = data;
}

void QuitApplicationEventLoop()
{
    quitRequested = true;
}

void NoteSimulationStepRan()
{
    stepRan = true;
}

void SetQuitRequestAfterTicks(uint64_t count)
{
    quitAfterTicks = count;
    quitRequestPushed = false;
}

uint64_t EventLoopTickCount()
{
    return ticks;
}

void RunApplicationEventLoop()
{
    LOG_FUNCTION();
    quitRequested = false;
    // Read once per run, so a change in swap pacing during the run is not seen.
    const bool paced = ApplicationEvents::SwapIsSynchronised();
    LOG_MESSAGE(paced ? "The buffer swap waits for the display." : "The buffer swap does not wait for the display.");
    const uint64_t firstTick = ticks;
    const double start = VideoTimer::GetCurrentTime();
    while (!quitRequested) {
        ApplicationEvents::PumpEvents(eventHandler, eventHandlerData);
        // Checked again so that a quit requested by a handler skips the tick.
        if (quitRequested)
            break;
        if (timerProc == nullptr) {
            (void)ApplicationEvents::WaitForEvent(kIdleWaitMilliseconds);
            continue;
        }
        // Cleared before each tick, so only a step in this tick's own timerProc call suppresses
        // the sleep.
        stepRan = false;
        timerProc();
        ++ticks;
        // With quitAfterTicks 300, the request is pushed right after tick 300, and the handler
        // sees it in a later pump.
        if (quitAfterTicks != 0 && ticks >= quitAfterTicks && !quitRequestPushed)
            quitRequestPushed = ApplicationEvents::PushQuitRequest();
        if (!paced && !stepRan)
            ApplicationEvents::Sleep(kUnpacedTickSleepMilliseconds);
    }
    const double seconds = VideoTimer::GetCurrentTime() - start;
    LOG_VALUE("The event loop ran %d ticks.", ticks - firstTick);
    LOG_VALUE("The event loop ran for %d ms.", static_cast<int64_t>(seconds * 1000.0));
    LOG_EXIT();
}
