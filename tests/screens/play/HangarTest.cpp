// The hangar in the started program: buying by the ladder's rule when no plane is left, choosing by keys and
// clicks, the plane to fly on entry, the strip's layout, and the preview's turning and the launch over time.
#include "screens/ShipSelectScreen.h"

#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"

#include "PlayProgram.h"
#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using namespace flowtest;
using namespace playtest;

constexpr double kPi = 3.141592653589793;

std::vector<PlayerAircraft*> PoolPlanes()
{
    std::vector<PlayerAircraft*> planes;
    for (PlayerAircraftList::Node* node = PlayerAircraftList::playerAircraftList->Head(); node != nullptr;
         node = node->Next())
        planes.push_back(&node->element);
    return planes;
}

PlayerAircraft* Controlled()
{
    return PlayerAircraftList::playerAircraftList->GetControlledAircraft();
}

class Hangar : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BeginGame(0));
        // Three planes of different kinds in the pool, as a game has them once the ladder has moved on.
        PlayerAircraftList& list = *PlayerAircraftList::playerAircraftList;
        for (uint32_t record = 1; PoolPlanes().size() < 3; ++record) {
            PlayerAircraft* started = nullptr;
            ASSERT_TRUE(list.StartPlayerAircraft(list.GetUnusedSlot(), record, 0.0, 0.0, 0.0, 32.0, &started));
            started->owned = true;
        }
    }
    void TearDown() override { EndGame(); }

    // The hangar before the game, entered afresh from the briefing.
    static bool EnterHangar()
    {
        if (currentMode == kShipSelectMode && !ReachMode(kBriefingMode))
            return false;
        shipSelectIsBeforeGame = true;
        return ReachMode(kShipSelectMode);
    }
    // Every plane of the pool listed: owned, not blocked, not lost, full.
    static void OfferEveryPlane()
    {
        for (PlayerAircraft* plane : PoolPlanes()) {
            plane->owned = true;
            plane->blocked = false;
            plane->lost = false;
            plane->fuel = plane->maximumFuel;
            plane->shield = plane->maximumShield;
        }
        PlayerAircraftList::playerAircraftList->CountAircraft();
    }
};

TEST_F(Hangar, WithNoPlaneLeftItBuysTheDearestTheMoneyCoversAndBuysNothingWhenTheMoneyIsShort)
{
    std::vector<PlayerAircraft*> planes = PoolPlanes();
    ASSERT_GE(planes.size(), 2u);
    for (PlayerAircraft* plane : planes) {
        plane->owned = false;
        plane->blocked = false;
        plane->lost = false;
    }
    planes[0]->properties.price = 500;
    planes[1]->properties.price = 900;
    for (size_t i = 2; i < planes.size(); ++i)
        planes[i]->properties.price = 2000;
    GameControl& game = *GameControl::gameControl;
    PlayerAircraftList::playerAircraftList->CountAircraft();

    // 1000 covers the 500 and the 900: the 900 is bought and paid for, and it is the only plane listed.
    game.money = 1000;
    ASSERT_TRUE(EnterHangar());
    EXPECT_TRUE(planes[1]->owned);
    EXPECT_FALSE(planes[0]->owned);
    EXPECT_EQ(game.money, 100);
    ASSERT_EQ(hangar.numberEntries, 1u);
    EXPECT_EQ(hangar.entries[0].plane, planes[1]);

    // With a plane still owned, nothing is bought however much money there is.
    game.money = 5000;
    ASSERT_TRUE(EnterHangar());
    EXPECT_EQ(game.money, 5000);
    EXPECT_FALSE(planes[0]->owned);

    // Money short of the cheapest plane: no plane is bought and none is listed.
    planes[1]->owned = false;
    PlayerAircraftList::playerAircraftList->CountAircraft();
    game.money = 499;
    ASSERT_TRUE(EnterHangar());
    EXPECT_EQ(game.money, 499);
    for (PlayerAircraft* plane : planes)
        EXPECT_FALSE(plane->owned);
    EXPECT_EQ(hangar.numberEntries, 0u);
    EXPECT_NE(std::strstr(hangar.infoString, "0 active"), nullptr) << hangar.infoString;
    // The launch still leads into play without a plane to choose.
    ClickControl(0);
    EXPECT_EQ(hangar.screenAfterMode, 1u);
}

TEST_F(Hangar, ThePlaneToFlyOnEntryIsTheControlledOneWhenFitElseTheFittestListedOne)
{
    OfferEveryPlane();
    std::vector<PlayerAircraft*> planes = PoolPlanes();
    ASSERT_GE(planes.size(), 2u);
    (void)PlayerAircraftList::playerAircraftList->SetControlledAircraft(planes[0]->ladderSlot);
    PlayerAircraft* first = Controlled();
    ASSERT_NE(first, nullptr);
    first->fuel = 0.8F * first->maximumFuel;
    first->shield = 0.8F * first->maximumShield;
    ASSERT_TRUE(EnterHangar());
    EXPECT_EQ(Controlled(), first);

    first->fuel = 0.7F * first->maximumFuel;
    ASSERT_TRUE(EnterHangar());
    EXPECT_NE(Controlled(), first);
    EXPECT_NEAR(hangar.entries[hangar.selectedAircraftIndex].plane->fuel,
        hangar.entries[hangar.selectedAircraftIndex].plane->maximumFuel, 1e-3);

    // Every listed plane has a slot box of 158 (the dialog space's fifth less the gap); a strip narrower than the
    // game area stands centred and does not scroll.
    EXPECT_DOUBLE_EQ(hangar.shipBoxXSize, 158.0);
    const double width = hangar.numberEntries * 158.0 + 2.0 * (hangar.numberEntries - 1);
    ASSERT_LT(width, hangar.shipAreaWidth);
    EXPECT_DOUBLE_EQ(hangar.slotDisplayMinOffset, (gameAreaWidth - width + 158.0) / 2.0);
    EXPECT_DOUBLE_EQ(hangar.slotDisplayMaxOffset, hangar.slotDisplayMinOffset);
}

TEST_F(Hangar, ArrowKeysAndClicksChooseThePlaneAndADoubleClickLaunchesIt)
{
    OfferEveryPlane();
    ASSERT_TRUE(EnterHangar());
    const int32_t n = static_cast<int32_t>(hangar.numberEntries);
    ASSERT_GE(n, 2);
    hangar.currentIndexKeyboard = -1;
    hangar.keyboardSelection = false;
    // The first arrow: right selects the last plane, then left one less; up goes to the first, down to the last.
    const struct {
        uint8_t key;
        int32_t index;
    } presses[] = {{kRawRight, n - 1}, {kRawLeft, n - 2}, {kRawUp, 0}, {kRawDown, n - 1}, {kRawRight, n - 1}};
    for (const auto& press : presses) {
        PressArrow(press.key);
        EXPECT_EQ(hangar.currentIndexKeyboard, press.index) << static_cast<int>(press.key);
        EXPECT_EQ(Controlled(), hangar.entries[press.index].plane) << static_cast<int>(press.key);
    }

    // A click on the first slot chooses it; a second within the double-click time launches it.
    const int32_t x = static_cast<int32_t>(hangar.slotCenterX[0] + hangar.slotDisplayOffset);
    const int32_t y = static_cast<int32_t>(gameAreaHeight - hangar.slotCenterY[0]);
    MovePointer(x, y);
    hangar.lastClickTime = -1000.0;
    MouseDown(x, y);
    Tick();
    MouseUp(x, y);
    Tick();
    EXPECT_EQ(Controlled(), hangar.entries[0].plane);
    EXPECT_EQ(hangar.screenAfterMode, 0u);
    MouseDown(x, y);
    Tick();
    EXPECT_GE(hangar.screenAfterMode, 1u);
    MouseUp(x, y);
    Tick();
}

TEST_F(Hangar, ThePreviewTurnsAndTheLaunchedPlaneTurnsAnEighthOfAHalfTurnThenAcceleratesOffTheScreen)
{
    ASSERT_TRUE(EnterHangar());
    // A second of turning: the preview an eighth of a turn, the controlled platform as much, the others back a
    // sixteenth of a half turn.
    const double angle = hangar.largeAngle;
    const double selected = hangar.selectedBearing;
    const double reserved = hangar.reservedBearing;
    for (int tick = 0; tick < 60; ++tick)
        Tick();
    const auto turned = [](double from, double to) { return std::fmod(to - from + 4.0 * kPi, 2.0 * kPi); };
    EXPECT_NEAR(turned(angle, hangar.largeAngle), kPi / 4.0, 1e-6);
    EXPECT_NEAR(turned(selected, hangar.selectedBearing), kPi / 4.0, 1e-6);
    EXPECT_NEAR(turned(hangar.reservedBearing, reserved), kPi / 16.0, 1e-6);

    ClickControl(0);
    ASSERT_TRUE(TickUntil([] { return hangar.screenAfterMode == 3; }, 10));
    const double startBearing = hangar.aircraftBearing;
    EXPECT_DOUBLE_EQ(hangar.aircraftX, hangar.largeSlotX);
    EXPECT_DOUBLE_EQ(hangar.aircraftY, hangar.largeSlotY);
    double lastSpeed = 0.0;
    for (int tick = 0; tick < 66 && hangar.screenAfterMode == 3; ++tick) {
        Tick();
        const double speed = std::hypot(hangar.aircraftVX, hangar.aircraftVY);
        EXPECT_GT(speed, lastSpeed) << tick;
        lastSpeed = speed;
    }
    if (hangar.screenAfterMode == 3) {
        // The turn rate fell from an eighth of a turn a second to nothing within the second: about pi / 8 turned.
        EXPECT_DOUBLE_EQ(hangar.aircraftYawRate, 0.0);
        EXPECT_NEAR(turned(startBearing, hangar.aircraftBearing), kPi / 8.0, 0.02);
    }
    ASSERT_TRUE(TickUntil([] { return hangar.screenAfterMode == 4; }, 300));
    const double r = 2.0 * hangar.afterburnerMultiplier * Controlled()->collisionRadius;
    EXPECT_TRUE(hangar.aircraftX > screenWidth + r || hangar.aircraftX < -r || hangar.aircraftY > screenHeight + r
        || hangar.aircraftY < -r);
    EXPECT_EQ(hangar.afterburnerParticlesStarted > 0, hangar.hasAfterburnerParticles);
    EXPECT_EQ(hangar.hasAfterburnerParticles, Controlled()->properties.hasExhaust == 1);
    EXPECT_EQ(RunUntilModeChanges(), kPlayMode);
}

} // namespace
