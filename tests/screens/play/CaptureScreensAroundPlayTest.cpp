// Pictures of the briefing, the hangar (before the game, launching, and from play), the pause and the win screens
// for looking at by eye: run only when KESTROVA_CAPTURE_FOLDER names a folder, under an X server, which
// ImageMagick's import photographs (tests/screens/flow/capture-menu-screens.sh runs it so, given this program).
#include "screens/ShipSelectScreen.h"

#include "effects/Collisions.h"
#include "foundation/MEventQueue.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "game/GoodyPowers.h"
#include "interface/HudItems.h"
#include "player/GoodyManager.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/Billboard.h"
#include "shell/GameControl.h"

#include "PlayProgram.h"
#include "StartedProgram.h"

#include <gtest/gtest.h>


namespace {

using namespace flowtest;
using namespace playtest;

void Capture(const char* folder, const char* name, double seconds)
{
    EXPECT_TRUE(CapturePicture(folder, name, seconds)) << name;
}

TEST(CaptureScreens, TheScreensAroundPlay)
{
    const char* folder = std::getenv("KESTROVA_CAPTURE_FOLDER");
    if (folder == nullptr || folder[0] == 0)
        GTEST_SKIP() << "KESTROVA_CAPTURE_FOLDER is not set";
    ASSERT_TRUE(BeginGame(1));
    // The clicks that answered the display selection are still queued.
    (void)MEventQueue::eventQueue->FlushEvents();
    Capture(folder, "screens-briefing-rolled", 0.8);
    Capture(folder, "screens-briefing", 6.5);

    // Three planes, one short of fuel and one with a damaged shield.
    PlayerAircraftList& list = *PlayerAircraftList::playerAircraftList;
    for (uint32_t record = 1; list.GetTotalAircraft() < 3 && record < 5; ++record) {
        PlayerAircraft* started = nullptr;
        if (list.StartPlayerAircraft(list.GetUnusedSlot(), record, 0.0, 0.0, 0.0, 32.0, &started))
            started->owned = true;
        list.CountAircraft();
    }
    int32_t index = 0;
    for (PlayerAircraftList::Node* node = list.Head(); node != nullptr; node = node->Next(), ++index) {
        PlayerAircraft& plane = node->element;
        plane.owned = true;
        plane.blocked = false;
        plane.fuel = plane.maximumFuel * (index == 1 ? 0.4F : 1.0F);
        plane.shield = plane.maximumShield * (index == 2 ? 0.6F : 1.0F);
    }
    list.CountAircraft();
    ClickControl(0);
    ASSERT_TRUE(ReachMode(kShipSelectMode));
    Capture(folder, "screens-hangar", 2.0);
    ClickControl(0);
    ASSERT_TRUE(TickUntil([] { return hangar.screenAfterMode == 3; }, 100));
    Capture(folder, "screens-hangar-launch", 0.45);
    ASSERT_TRUE(ReachMode(kPlayMode, 100000));
    Capture(folder, "screens-play", 3.0);

    PressEscape();
    ASSERT_TRUE(ReachMode(kPausedMode, 100000));
    Capture(folder, "screens-pause", 1.0);
    PressEscape();
    ASSERT_TRUE(ReachMode(kPlayMode, 100000));
    Capture(folder, "screens-play-resumed", 1.0);

    // Along the field's southern edge: the plane drawn whole above the information panel.
    PlayerAircraft* flying = list.GetControlledAircraft();
    ASSERT_NE(flying, nullptr);
    const Collisions& field = *Collisions::collisions;
    for (int tick = 0; tick < 20; ++tick) {
        flying->y = field.fieldMinY;
        Tick();
    }
    Capture(folder, "screens-play-southern-edge", 0.3);

    // A fight with every overlay at once: the scenario's mega ball goody fired, a billboard, the companion talking,
    // the missile warning, and the radar and panel as always.
    const GoodyPropertiesResource* ball = nullptr;
    for (uint32_t index = 0; index < GoodyManager::kTraits.capacity && ball == nullptr; ++index) {
        const GoodyPropertiesResource* record = GoodyManager::goodyManager->GetRecord(index);
        if (record != nullptr && record->megaBallUsed == 1)
            ball = record;
    }
    ASSERT_NE(ball, nullptr) << "the scenario has no mega ball goody";
    Capture(folder, "screens-play-fight-before", 6.0);
    StartSpecialMegaBall(ball);
    Billboard::billboard->StartBillboardEntry(1, 0.0);
    HudItems::hudItems->StartMissileEntry();
    double duration = 0.0;
    HudItems::hudItems->StartVixEntry(kHudVixWorried, 0, &duration, 0.0);
    Capture(folder, "screens-play-fight-power", 1.2);
    Capture(folder, "screens-play-fight-beams", 1.5);

    restartGameWhenStartingLevel = true;
    ASSERT_TRUE(ReachMode(kShipSelectMode, 100000));
    Capture(folder, "screens-hangar-from-play", 2.0);
    ClickControl(0);
    ASSERT_TRUE(ReachMode(kPlayMode, 100000));

    GameControl& game = *GameControl::gameControl;
    game.currentLevel = static_cast<int32_t>(game.GetNumberLevels()) - 1;
    game.gameLevel.endMoviePresent = false;
    startNextLevel = true;
    ASSERT_TRUE(ReachMode(kWinMode, 100000));
    Capture(folder, "screens-win", 2.0);
    EndGame();
}

} // namespace
