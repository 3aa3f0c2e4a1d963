// The player's engine drone across a game's crossings in the started program, as a player reaches them: a campaign
// begun through the briefing and the hangar, a pause and the resume, a landing, the hangar and the launch after it,
// and a window that stalls in flight for longer than both buffers last. At every frame the drone player runs, the plane's channel is looked at before and after: whatever the
// crossing left it with (both buffers run out in a long frame included), the frame must leave it the buffer playing
// and the next one queued.
#include "audio/SoundLoops.h"
#include "game/GameLoop.h"
#include "game/PlayFamilies.h"
#include "platform/SoundChannel.h"
#include "player/Carrier.h"

#include "PlayProgram.h"
#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

namespace {

using namespace flowtest;
using namespace playtest;

// What the frames of one crossing found on the plane's drone channel.
struct Crossing {
    const char* name = "";
    int frames = 0;     // drone updates with the channel sounding
    int ranDry = 0;     // ... that found no buffer left before the update
    int fullAfter = 0;  // ... that left two buffers on the channel
    int emptyAfter = 0; // ... that left none
};

Crossing* crossing = nullptr;
void (*droneUpdate)() = nullptr;

void ProbedDroneUpdate()
{
    const SoundLoopsChannel& own = SoundLoops::soundLoops->GetPlayerChannel();
    const int before = own.channel != nullptr ? own.channel->QueuedBufferCount() : 0;
    droneUpdate();
    const bool sounding = own.state == SoundLoopsChannel::kPlaying || own.state == SoundLoopsChannel::kFadingIn;
    if (crossing == nullptr || !sounding || own.channel == nullptr)
        return;
    const int after = own.channel->QueuedBufferCount();
    ++crossing->frames;
    crossing->ranDry += before == 0 ? 1 : 0;
    crossing->fullAfter += after == 2 ? 1 : 0;
    crossing->emptyAfter += after == 0 ? 1 : 0;
}

void Fly(Crossing& into, int ticks)
{
    crossing = &into;
    for (int tick = 0; tick < ticks && currentMode == kPlayMode; ++tick)
        Tick();
    crossing = nullptr;
}

std::string Describe(const Crossing& c)
{
    return std::string(c.name) + ": " + std::to_string(c.frames) + " frames, " + std::to_string(c.ranDry)
        + " found the channel run dry, " + std::to_string(c.fullAfter) + " left it two buffers, "
        + std::to_string(c.emptyAfter) + " left it none";
}

void ExpectTheLoopKept(const Crossing& c)
{
    EXPECT_GT(c.frames, 100) << Describe(c);
    EXPECT_EQ(c.emptyAfter, 0) << Describe(c);
    // A buffer may end in the mix while the frame runs; nearly every frame leaves both.
    EXPECT_GE(c.fullAfter, c.frames * 95 / 100) << Describe(c);
}

TEST(DroneLoop, TheEnginesDroneKeepsTwoBuffersQueuedThroughTheStartThePauseTheHangarAndAStall)
{
    ASSERT_NE(PlayFamilies::Find(PlayFamilyId::drones), nullptr);
    const PlayFamily drones = *PlayFamilies::Find(PlayFamilyId::drones);
    ASSERT_NE(drones.update, nullptr);
    droneUpdate = drones.update;
    PlayFamily probed = drones;
    probed.update = ProbedDroneUpdate;
    PlayFamilies::Unregister(PlayFamilyId::drones);
    ASSERT_TRUE(PlayFamilies::Register(probed));

    ASSERT_TRUE(BeginGame(0));
    Crossing start{"the campaign's start through the briefing and the hangar"};
    crossing = &start;
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    Fly(start, 240);

    Crossing resume{"the resume after a pause"};
    PressEscape();
    ASSERT_TRUE(ReachMode(kPausedMode));
    for (int tick = 0; tick < 60; ++tick)
        Tick();
    crossing = &resume;
    PressEscape();
    ASSERT_EQ(RunUntilModeChanges(), kPlayMode);
    Fly(resume, 240);

    Crossing relaunch{"the launch after a landing and the hangar"};
    ASSERT_TRUE(carrier.BeginLandingRun(false)) << "the plane flies in";
    ASSERT_TRUE(ReachMode(kShipSelectMode, 6000));
    crossing = &relaunch;
    ClickControl(0);
    ASSERT_TRUE(ReachMode(kPlayMode));
    Fly(relaunch, 240);

    // The engine's sound loops in about a second: a stall of two and a half runs both buffers out.
    Crossing stall{"the frames after the window stalled in flight"};
    Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    Fly(stall, 240);

    PlayFamilies::Unregister(PlayFamilyId::drones);
    EXPECT_TRUE(PlayFamilies::Register(drones));
    EndGame();
    for (const Crossing* c : {&start, &resume, &relaunch, &stall}) {
        std::cout << Describe(*c) << "\n";
        ExpectTheLoopKept(*c);
    }
    EXPECT_GE(stall.ranDry, 1) << "the stall ran the channel dry";
}

} // namespace
