// The started program losing and regaining the focus: the shell's handler pauses and restarts the game loop's tick
// through the timer the game loop installs at start-up.
#include "display/GLBuffer.h"
#include "foundation/MEventQueue.h"
#include "game/GameLoop.h"
#include "platform/ApplicationEvents.h"
#include "shell/EventHandlers.h"
#include "shell/EventLoop.h"
#include "shell/GameGlobals.h"

#include "StartedProgram.h"

#include <gtest/gtest.h>

namespace {

ApplicationEvent FocusOfTheGameWindow(ApplicationEvent::Kind kind)
{
    ApplicationEvent event;
    event.kind = kind;
    event.windowID = ApplicationEvents::WindowID(GLBuffer::glBuffer->DrawableWindow());
    return event;
}

TEST(ProgramFocus, LosingTheFocusStopsTheTickAndRegainingItStartsItAgain)
{
    ASSERT_TRUE(flowtest::StartProgram());
    ASSERT_NE(FocusOfTheGameWindow(ApplicationEvent::Kind::kActivated).windowID, 0u);
    programInitialized = true;
    ASSERT_TRUE(StartGameTimer());

    (void)MainEventHandler(FocusOfTheGameWindow(ApplicationEvent::Kind::kDeactivated), nullptr);
    EXPECT_FALSE(IsEventLoopTimerInstalled());
    (void)MainEventHandler(FocusOfTheGameWindow(ApplicationEvent::Kind::kActivated), nullptr);
    EXPECT_TRUE(IsEventLoopTimerInstalled());

    (void)StopGameTimer();
    programInitialized = false;
    MEventQueue::eventQueue->StartEventQueue();
}

} // namespace
