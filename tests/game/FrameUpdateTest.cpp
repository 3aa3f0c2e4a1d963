// The frame update's rules around the controlled plane, step by step with a fake plane and carrier: the free
// refuelling over the carrier, the cheat keys and refills, a lost plane (the hangar, the game's end), the landing;
// and the drone player's place among the families.
#include "game/CoreFamilies.h"
#include "game/FrameDraw.h"
#include "game/FrameUpdate.h"
#include "game/GameLoop.h"
#include "game/LevelStart.h"
#include "game/PlayAnnouncements.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PlayMessages.h"

#include "audio/DroneListenerSource.h"
#include "audio/SoundLoops.h"
#include "effects/Collisions.h"
#include "foundation/MEventQueue.h"
#include "foundation/VideoTimer.h"
#include "shell/GameControl.h"
#include "shell/General.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <string>
#include <vector>

namespace {

// The fake world the hooks read and write.
struct Fake {
    // The state hook hands out a copy of this plane; the other plane hooks write back into it, so
    // their changes show in the next read.
    PlayPlaneState plane;
    bool hasPlane = true;
    // Copied out whole by the carrier view hook, which always reports success.
    LevelStageWorld::CarrierView carrier;
    bool hudIdle = true;
    bool canBuy = false;
    // The value countPlanes stores into planesAvailable, letting a case make a plane available at
    // the recount.
    uint32_t availableAfterCount = 0;
    // Hooks log their names here in call order; tests compare the whole list.
    std::vector<std::string> calls;
    // -1 until setCarrier passes a distance.
    double carrierDistance = -1.0;
    bool goodiesPending = false;
    // Whether a plane waiting on the carrier can take over from the lost one.
    bool nextPlaneWaits = true;
    // -1 until the restart billboard (event 1) is started, then its delay.
    double restartBillboardDelay = -1.0;
};
// A global because the hooks are lambdas without captures; SetUp replaces it for each test.
Fake fake;

// SetUp calls this after DisconnectAll, so no hook from another test stays connected.
void Connect()
{
    PlayConnections::plane.state = [](PlayPlaneState* state) {
        *state = fake.plane;
        return fake.hasPlane;
    };
    PlayConnections::plane.setFuelAndHealth = [](double fuel, double health) {
        fake.plane.fuel = fuel;
        fake.plane.health = health;
    };
    PlayConnections::plane.setCarrier = [](double, double, double distance) { fake.carrierDistance = distance; };
    PlayConnections::plane.upgradeWeapons = [] { fake.calls.push_back("upgrade"); };
    PlayConnections::plane.machineGunMode = [] { fake.calls.push_back("machine gun"); };
    PlayConnections::plane.powerChargeMode = [] { fake.calls.push_back("power charge"); };
    // std::exchange returns the pending flag and clears it, so only the first update that asks
    // sees goodies to drop.
    PlayConnections::plane.takeGoodiesToDrop = [] { return std::exchange(fake.goodiesPending, false); };
    PlayConnections::plane.dropGoodies = [] { fake.calls.push_back("drop goodies"); };
    PlayConnections::plane.updateProgression = [] { fake.calls.push_back("progression"); };
    PlayConnections::plane.countPlanes = [] {
        fake.calls.push_back("count");
        fake.plane.planesAvailable = fake.availableAfterCount;
    };
    PlayConnections::plane.canBuyPlane = [] { return fake.canBuy; };
    PlayConnections::plane.buyBestPlane = [] {
        fake.calls.push_back("buy");
        return true;
    };
    // When no plane waits the plane stays lost; otherwise it is revived at full health as the new
    // controlled plane.
    PlayConnections::plane.takeNextPlane = [] {
        fake.calls.push_back("next plane");
        if (!fake.nextPlaneWaits)
            return false;
        fake.plane.lost = false;
        fake.plane.health = fake.plane.maximumHealth;
        return true;
    };
    PlayConnections::carrier.beginTakeoffRun = [] { fake.calls.push_back("take-off"); };
    PlayConnections::overlays.startBillboard = [](uint32_t event, double delay) {
        if (event == 1)
            fake.restartBillboardDelay = delay;
    };
    PlayConnections::carrier.view = [](LevelStageWorld::CarrierView* view) {
        *view = fake.carrier;
        return true;
    };
    PlayConnections::overlays.hudIdle = [] { return fake.hudIdle; };
}

// Counts queued announcements of message kind whose text equals the given string, compared with
// strcmp.
uint32_t MessagesSaying(const char* text)
{
    uint32_t count = 0;
    for (uint32_t index = 0; index < PlayAnnouncements::Size(); ++index) {
        const PlayAnnouncements::Entry& entry = PlayAnnouncements::At(index);
        if (entry.kind == PlayAnnouncements::Kind::Message && std::strcmp(entry.text, text) == 0)
            ++count;
    }
    return count;
}

class FrameUpdateTest : public testing::Test {
protected:
    // Run once for the suite; the collision field's Initialize result is ignored, unlike
    // gameControl's.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(gameControl.Initialize());
        (void)collisions.Initialize();
    }

    // Also called inside the case loops, giving each case a fresh fake, reconnected hooks and
    // reset globals.
    void SetUp() override
    {
        PlayFamilies::Clear();
        PlayConnections::DisconnectAll();
        PlayAnnouncements::Clear();
        fake = Fake {};
        fake.plane.x = 1000.0;
        fake.plane.y = 1000.0;
        fake.plane.fuel = 50.0;
        fake.plane.maximumFuel = 100.0;
        fake.plane.refuelRate = 10.0;
        fake.plane.health = 20.0;
        fake.plane.maximumHealth = 40.0;
        fake.carrier.active = true;
        fake.carrier.x = 1000.0;
        fake.carrier.y = 1100.0;
        fake.carrier.radius = 150.0;
        Connect();
        // Fixed-step timing advances the game clock by 0.01 s per update, the step the worked
        // numbers in the cases use.
        VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::FixedStep);
        VideoTimer::videoTimer->gameTime = 50.0;
        // Past the last stage, so the machine stands still and only the rules under test act.
        levelStageMachine.gameLevelMode = 42;
        gameControl.inGame = true;
        gameControl.gameOver = false;
        General::general = &general;
        general.gameType = General::kCampaign;
        general.fastRefuelCheat = false;
        // These key and flag globals keep their values between tests, so each is reset here.
        keyCheatsActive = false;
        key1Down = key2Down = key3Down = key4Down = key7Down = tabKeyDown = false;
        freeRefuelingMessageShown = false;
        restartGameWhenStartingLevel = restartGameWhenPausingGame = false;
        gameOverStarted = false;
        gameOverStart = 0.0;
        nextAircraftUpdateTime = 0.0;
        carrierStart = CarrierStart {};
    }
    void TearDown() override
    {
        PlayFamilies::Clear();
        PlayConnections::DisconnectAll();
        // The queue one test installs is a local of that test, so the pointer is cleared before it
        // goes away.
        MEventQueue::eventQueue = nullptr;
        gameControl.inGame = false;
        gameControl.gameOver = false;
        keyCheatsActive = false;
        key2Down = key3Down = key7Down = false;
    }
};

TEST_F(FrameUpdateTest, DuringTheEscortThePlaneOverTheCarrierRefuelsForFree)
{
    struct Case {
        const char* name;
        uint32_t stage;
        double x, y;
        double fuel;
        bool fastCheat;
        double expectedFuel;
        bool told;
    };
    // The carrier sits at (1000, 1100) with radius 150; a step is 0.01 s and the rate 10 per second.
    const Case cases[] = {
        {"stage 35, over the deck", 35, 1000.0, 1000.0, 50.0, false, 50.1, true},
        {"stage 37, the fast-refuelling cheat doubles the rate", 37, 1000.0, 1000.0, 50.0, true, 50.2, true},
        {"never above the tank", 36, 1000.0, 1000.0, 99.95, false, 100.0, true},
        {"a full tank stays full", 36, 1000.0, 1000.0, 100.0, false, 100.0, true},
        {"just outside the radius", 35, 1000.0, 950.0, 50.0, false, 50.0, false},
        {"before the warp point is set (stage 34)", 34, 1000.0, 1000.0, 50.0, false, 50.0, false},
        {"once the landing is done (stage 38)", 38, 1000.0, 1000.0, 50.0, false, 50.0, false},
    };
    // 10 per second x 0.01 s is 0.1 a step, 50 to 50.1; the cheat gives 50.2; 99.95 would reach
    // 100.05 and is held at 100. At (1000, 950) the plane is exactly 150 away, on the radius, and
    // gets nothing.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetUp();
        levelStageMachine.gameLevelMode = test.stage;
        gameControl.inGame = false;
        general.fastRefuelCheat = test.fastCheat;
        fake.plane.x = test.x;
        fake.plane.y = test.y;
        fake.plane.fuel = test.fuel;
        UpdateGameObjects();
        EXPECT_NEAR(fake.plane.fuel, test.expectedFuel, 1e-9);
        // The message is posted on the step refuelling first happens, and
        // freeRefuelingMessageShown records it.
        EXPECT_EQ(MessagesSaying(playMessages.freeRefueling), test.told ? 1u : 0u);
        EXPECT_EQ(freeRefuelingMessageShown, test.told);
    }
    // Said once in a game, however long the refuelling lasts.
    UpdateGameObjects();
    // The last case left the stage at 38, so this extra step posts nothing.
    EXPECT_EQ(MessagesSaying(playMessages.freeRefueling), 0u);
    // Three steps over the deck at stage 36 add 0.3 to the fuel, yet the message is posted only
    // once.
    SetUp();
    levelStageMachine.gameLevelMode = 36;
    gameControl.inGame = false;
    for (int step = 0; step < 3; ++step)
        UpdateGameObjects();
    EXPECT_EQ(MessagesSaying(playMessages.freeRefueling), 1u);
    EXPECT_NEAR(fake.plane.fuel, 50.3, 1e-9);
    // The plane at (1000, 1000) is 100 units from the carrier at (1000, 1100).
    EXPECT_NEAR(fake.carrierDistance, 100.0, 1e-9) << "the plane is told how far the carrier is";
}

TEST_F(FrameUpdateTest, TheCheatKeysActOnlyWhileTheCheatKeysAreOn)
{
    MEventQueue queue;
    ASSERT_TRUE(queue.Initialize());
    queue.StartEventQueue();
    MEventQueue::eventQueue = &queue;
    // Set far ahead so that time is not reached during these steps.
    nextAircraftUpdateTime = 1e9;
    // Builds a raw key-up keyboard event for one character and queues it for the next update.
    const auto release = [&](char key) {
        MPlatformEvent event;
        event.eventClass = MPlatformEvent::kClassKeyboard;
        event.kind = MPlatformEvent::kRawKeyUp;
        event.character = static_cast<uint8_t>(key);
        ASSERT_TRUE(queue.AddNewEvent(event));
    };
    // With cheat keys off, every queued release is ignored: no hook is called and key 2 is not
    // latched.
    for (char key : {'8', '9', '0', '2'})
        release(key);
    UpdateGameObjects();
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_FALSE(key2Down);

    keyCheatsActive = true;
    // With them on, 8, 9 and 0 call the upgrade, machine gun and power charge hooks in that order,
    // and releasing 2 and 3 latches their held flags.
    for (char key : {'8', '9', '0', '2', '3'})
        release(key);
    UpdateGameObjects();
    EXPECT_EQ(fake.calls, (std::vector<std::string> {"upgrade", "machine gun", "power charge"}));
    // Keys 2 and 3 held: a quarter of the tank and of the shield per second, 0.25 % a step, never beyond the top.
    EXPECT_TRUE(key2Down);
    EXPECT_TRUE(key3Down);
    // A quarter per second over 0.01 s is 0.25 % a step: 0.25 of the 100 tank gives 50.25, and 0.1
    // of the 40 shield gives 20.1.
    EXPECT_NEAR(fake.plane.fuel, 50.25, 1e-9);
    EXPECT_NEAR(fake.plane.health, 20.1, 1e-9);
    // Within a step of the top, so the refill must be clamped at the maximum fuel and health.
    fake.plane.fuel = 99.9;
    fake.plane.health = 40.0;
    UpdateGameObjects();
    EXPECT_EQ(fake.plane.fuel, 100.0);
    EXPECT_EQ(fake.plane.health, 40.0);
    // A second release of 2 clears the flag it latched.
    release('2');
    UpdateGameObjects();
    EXPECT_FALSE(key2Down);
}

// Two updates with goodies pending call dropGoodies once, since the first consumes the pending
// flag.
TEST_F(FrameUpdateTest, ADestroyedPlanesGoodiesAreReleasedOnce)
{
    fake.goodiesPending = true;
    UpdateGameObjects();
    UpdateGameObjects();
    EXPECT_EQ(fake.calls, (std::vector<std::string> {"drop goodies", "progression"}));
}

TEST_F(FrameUpdateTest, ALostPlaneLeadsToTheHangarOrEndsTheGame)
{
    enum class Outcome { Nothing, Hangar, GameOverDelay, NextPlaneTakesOff };
    struct Case {
        const char* name;
        uint32_t available;
        uint32_t availableAfterCount;
        bool canBuy, carrierActive, survival, hudIdle;
        Outcome outcome;
        std::vector<std::string> calls;
        // Defaults to true, so only the case that sets it to false sees takeNextPlane fail.
        bool nextPlaneWaits = true;
    };
    const Case cases[] = {
        {"a second plane waits on the carrier", 2, 2, false, true, false, true, Outcome::Hangar, {"count"}},
        {"the last plane, but one can be bought", 1, 1, true, true, false, true, Outcome::Hangar,
            {"progression", "count", "count", "buy"}},
        {"the last plane and no money", 1, 1, false, true, false, true, Outcome::GameOverDelay,
            {"progression", "count"}},
        {"a plane that became due with the recount", 1, 2, false, true, false, true, Outcome::Hangar,
            {"progression", "count", "count"}},
        {"planes left but the carrier is gone", 3, 3, false, false, false, true, Outcome::GameOverDelay, {}},
        {"survival: the next plane takes off from the carrier", 2, 2, false, true, true, true,
            Outcome::NextPlaneTakesOff, {"next plane", "take-off"}},
        {"survival: the last plane waiting takes off", 1, 1, false, true, true, true, Outcome::NextPlaneTakesOff,
            {"progression", "count", "next plane", "take-off"}},
        {"survival: no plane can take over after all", 2, 2, false, true, true, true, Outcome::GameOverDelay,
            {"next plane"}, false},
        {"survival: planes left but the carrier is gone", 2, 2, false, false, true, true, Outcome::GameOverDelay, {}},
        {"survival without planes", 0, 0, false, true, true, true, Outcome::GameOverDelay,
            {"progression", "count"}},
        {"the placards still speak", 2, 2, false, true, false, false, Outcome::Nothing, {"progression"}},
    };
    // The calls column is the exact hook order, e.g. the last plane with money recounts twice and
    // then buys.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetUp();
        fake.plane.lost = true;
        fake.plane.planesAvailable = test.available;
        fake.availableAfterCount = test.availableAfterCount;
        fake.canBuy = test.canBuy;
        fake.carrier.active = test.carrierActive;
        fake.hudIdle = test.hudIdle;
        fake.nextPlaneWaits = test.nextPlaneWaits;
        general.gameType = test.survival ? General::kSurvival : General::kCampaign;
        // Starting at scale 1 makes the take-off zoom to 2 visible.
        screenScale = screenScaleTarget = 1.0;
        UpdateGameObjects();
        EXPECT_EQ(restartGameWhenStartingLevel, test.outcome == Outcome::Hangar);
        if (test.outcome == Outcome::NextPlaneTakesOff) {
            EXPECT_FALSE(fake.plane.lost) << "the next plane is the controlled one";
            EXPECT_EQ(screenScale, 2.0) << "the view zooms in over the deck for the take-off";
            EXPECT_EQ(fake.restartBillboardDelay, 5.0) << "play's restart billboard, as after the hangar";
            EXPECT_FALSE(gameControl.gameOver);
        }
        EXPECT_EQ(key7Down, test.outcome == Outcome::Hangar) << "the hangar opens zoomed in";
        // The hangar's pause starts at 50.01, one step after gameTime 50.
        if (test.outcome == Outcome::Hangar)
            EXPECT_NEAR(gamePauseTime, 50.01, 1e-9);
        EXPECT_EQ(gameOverStarted, test.outcome == Outcome::GameOverDelay);
        EXPECT_EQ(fake.calls, test.calls);
    }
}

TEST_F(FrameUpdateTest, TheGameEndsFourSecondsAfterItsLastPlaneOrItsCarrierWasLost)
{
    for (const bool carrierLost : {false, true}) {
        SCOPED_TRACE(carrierLost ? "the carrier sank" : "the last plane fell");
        SetUp();
        fake.plane.lost = !carrierLost;
        // With two planes left, the carrier's loss alone must end the game.
        fake.plane.planesAvailable = carrierLost ? 2 : 0;
        carrierStart.requested = true;
        fake.carrier.active = !carrierLost;
        int steps = 0;
        // Capped at 1000 steps so a game that never ends fails instead of looping for ever.
        while (!gameControl.gameOver && steps < 1000) {
            UpdateGameObjects();
            ++steps;
        }
        // 4 s at 0.01 s a step is 400 steps, plus the first step in which the delay starts.
        EXPECT_NEAR(steps, 401, 1) << "the delay starts in the first step and ends once 4 s have passed";
        EXPECT_FALSE(gameControl.inGame);
        EXPECT_FALSE(restartGameWhenStartingLevel);
    }
}

// Landing opens the hangar at stages 3, 35 and 42 but not at 36 or 41, and never while the
// placards speak.
TEST_F(FrameUpdateTest, ALandingOpensTheHangarExceptDuringTheFinalEscort)
{
    struct Case {
        uint32_t stage;
        bool hudIdle;
        bool hangar;
    };
    const Case cases[] = {{3, true, true}, {35, true, true}, {36, true, false}, {41, true, false}, {42, true, true},
                          {3, false, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE("stage " + std::to_string(test.stage) + (test.hudIdle ? "" : ", placards speaking"));
        SetUp();
        gameControl.inGame = false;
        levelStageMachine.gameLevelMode = test.stage;
        fake.carrier.state = 11;
        fake.hudIdle = test.hudIdle;
        UpdateGameObjects();
        EXPECT_EQ(restartGameWhenStartingLevel, test.hangar);
    }
}

// Notes the drone player's step in the call list: every update of the drone player asks where the listener is.
class NotingListener : public DroneListenerSource {
public:
    // Logs "drones" only when it is not already the last entry, so several queries within one
    // drone update count as one step; it reports no aircraft.
    bool GetCurrentAircraft(Aircraft*) const override
    {
        if (fake.calls.empty() || fake.calls.back() != "drones")
            fake.calls.push_back("drones");
        return false;
    }
};

TEST_F(FrameUpdateTest, TheDronesAreUpdatedAfterTheFadersAndBeforeTheItemIndicator)
{
    audiotest::ManualMixer mixer;
    SoundLoops drones;
    NotingListener listener;
    // The listener is set before Initialize, which queries it once; that entry is cleared below.
    drones.SetListenerSource(&listener);
    ASSERT_TRUE(drones.Initialize());
    fake.calls.clear(); // the listener was asked once by Initialize
    nextAircraftUpdateTime = 1e9;
    // Registers a family whose update only logs its name in fake.calls.
    const auto family = [](PlayFamilyId id, void (*update)()) {
        PlayFamily noted;
        noted.id = id;
        noted.update = update;
        ASSERT_TRUE(PlayFamilies::Register(noted));
    };
    family(PlayFamilyId::player, [] { fake.calls.push_back("player"); });
    family(PlayFamilyId::faders, [] { fake.calls.push_back("faders"); });
    family(PlayFamilyId::itemIndicator, [] { fake.calls.push_back("indicator"); });
    // Registered last, yet expected between faders and indicator, so the update order is not the
    // order of registration.
    RegisterDroneFamily();
    // The first frame starts the drones, the second updates them.
    UpdateGameObjects();
    UpdateGameObjects();
    // Both frames must show the same order, so two copies of one frame are expected.
    const std::vector<std::string> frame = {"player", "faders", "drones", "indicator"};
    std::vector<std::string> twice = frame;
    twice.insert(twice.end(), frame.begin(), frame.end());
    EXPECT_EQ(fake.calls, twice);
}

} // namespace
