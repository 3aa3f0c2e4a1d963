// A new game in its three ways (fresh, stored, cached) and the start of its level: the thirty steps in order, the
// families' steps at their places, and what the level start leaves behind.
#include "game/LevelStart.h"
#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "game/LevelStageMachine.h"
#include "game/FrameDraw.h"
#include "game/FrameUpdate.h"
#include "game/PlayAnnouncements.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"

#include "effects/Collisions.h"
#include "foundation/RandomNumber.h"
#include "foundation/VideoTimer.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/GameLevelManager.h"
#include "shell/General.h"
#include "shell/SavedGame.h"
#include "shell/SavedGameManager.h"
#include "shell/Scenario.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// The program's one store of saved games (its start-up's global).
extern SavedGameManager savedGameManager;

namespace {

// The log every recorder below appends to, as "<step> <family name>". Tests compare it whole
// against an expected list, so both the order of calls and which families took part are checked.
// SetUp clears it.
std::vector<std::string> familySteps;

// The family is a template argument rather than a captured value, so the lambdas in
// RegisterRecorder need no capture and still log their own family.
template <PlayFamilyId id>
void Record(const char* what)
{
    familySteps.push_back(std::string(what) + " " + PlayFamilies::Name(id));
}

// Builds a family whose emptyPool, startLevel and update hooks do nothing but log. SetUp has
// already cleared the registry before these are registered.
template <PlayFamilyId id>
void RegisterRecorder()
{
    PlayFamily family;
    family.id = id;
    family.emptyPool = [] { Record<id>("empty"); };
    family.startLevel = [] { Record<id>("start"); };
    family.update = [] { Record<id>("update"); };
    (void)PlayFamilies::Register(family);
}

// The value CarrierView reports as active. The level start takes the take-off run and zoom only
// when this is true.
bool carrierActive = false;

// Fills the carrier view the level start reads: active comes from carrierActive and the position
// echoes carrierStart. It returns true, so the view always counts as available.
bool CarrierView(LevelStageWorld::CarrierView* view)
{
    view->active = carrierActive;
    view->x = carrierStart.x;
    view->y = carrierStart.y;
    return true;
}

class LevelStartTest : public testing::Test {
protected:
    // Runs once for the suite. The level manager is initialized only when it is not already, while
    // game control and collisions are initialized on each suite start.
    static void SetUpTestSuite()
    {
        // Another test of the program may have set it up already.
        if (!gameLevelManager.IsInitialized())
            ASSERT_TRUE(gameLevelManager.Initialize());
        ASSERT_TRUE(gameControl.Initialize());
        (void)collisions.Initialize();
    }

    // Rebuilds, for each test, a three-level progression with IDs 1000 to 1002 and names "Stage 1"
    // to "Stage 3". It also clears the start flags and in-game state, and fixes the random seed at
    // 99. Finally it registers seven logging families.
    void SetUp() override
    {
        (void)gameLevelManager.DeleteResources(0, 0xFFFFFFFF);
        gameLevelManager.CreateNewDefaultGameLevelProgression();
        for (uint32_t level = 0; level < 3; ++level) {
            const MString name("Level");
            // The new level's index must equal the loop counter, because the progression entry
            // just below is looked up by that same index.
            ASSERT_EQ(gameLevelManager.CreateNewDefaultGameLevel(&name), level);
            GameLevelProgressionEntry& entry = gameLevelManager.GetGameLevelProgression()->levels[level];
            // Level 0 gets ID 1000, the same number the stored game is initialized with in the
            // first test.
            entry.levelID = 1000 + level;
            std::snprintf(entry.name, sizeof(entry.name), "Stage %u", level + 1);
        }
        (void)gameLevelManager.UpdateExternalReferences();
        gameControl.levelProgression = nullptr;
        gameControl.inGame = false;
        // The manager's static pointer is aimed at the global store here and set back to nullptr
        // in TearDown.
        SavedGameManager::savedGameManager = &savedGameManager;
        savedGameManager.InvalidateCache();
        scenario.startingMoney = 500;
        startFromSavedGame = false;
        startFromCachedGame = false;
        comingMode = kMainMode;
        RandomNumber::Seed(99);
        (void)GameModeTable::SetScreen(kBriefingMode, [] {}, [] {});
        PlayFamilies::Clear();
        PlayConnections::DisconnectAll();
        familySteps.clear();
        // All seven families are registered, yet the expected log has no "empty weather", and
        // weather starts only at step 29. Registration order therefore does not set the step
        // order.
        RegisterRecorder<PlayFamilyId::carrier>();
        RegisterRecorder<PlayFamilyId::goodies>();
        RegisterRecorder<PlayFamilyId::clouds>();
        RegisterRecorder<PlayFamilyId::teleporters>();
        RegisterRecorder<PlayFamilyId::projectiles>();
        RegisterRecorder<PlayFamilyId::particles>();
        RegisterRecorder<PlayFamilyId::weather>();
    }
    void TearDown() override
    {
        PlayFamilies::Clear();
        PlayConnections::DisconnectAll();
        gameControl.ForgetLevelRecord();
        gameControl.inGame = false;
        SavedGameManager::savedGameManager = nullptr;
        GameModeTable::ClearScreens();
    }

    // Makes a saved-game record from the manager's defaults, then overrides level index, score,
    // money and play time.
    static SavedGamePropertiesResource Record(uint32_t levelIndex, uint32_t score, int32_t money, float playTime)
    {
        SavedGamePropertiesResource record {};
        (void)savedGameManager.InitializeSavedGameResource(&record);
        record.levelIndex = levelIndex;
        record.score = score;
        record.money = money;
        record.playTime = playTime;
        return record;
    }
};

TEST_F(LevelStartTest, ANewGameBeginsFreshFromAStoredGameOrFromTheCachedRestartPoint)
{
    struct Case {
        const char* name;
        bool saved, cached, cacheValid;
        GameStartKind kind;
        int32_t level;
        uint32_t score;
        int32_t money;
    };
    // A worked trace of the cases. A stored record with level index 0 starts at level 1, and a
    // cached one with index 1 starts at level 2. A fresh start uses the 1 passed to
    // SetUpNextGameStage, with score 0 and money 500 from scenario.startingMoney. The last case
    // asks for the cache, but none is valid, so it falls back to fresh.
    const Case cases[] = {
        {"fresh at the chosen level", false, false, false, GameStartKind::Fresh, 1, 0, 500},
        {"stored: the level after the last completed", true, false, false, GameStartKind::Stored, 1, 1234, 77},
        {"cached: the level after the cached one", true, true, true, GameStartKind::Cached, 2, 555, 66},
        {"cached without a valid cache: fresh", true, true, false, GameStartKind::Fresh, 1, 0, 500},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // SetUp and TearDown are called by hand so that every case begins from the same globals.
        // The fixture's own SetUp has already run once before the first case.
        SetUp();
        const SavedGamePropertiesResource stored = Record(0, 1234, 77, 50.0f);
        // The stored game is prepared in every case, so the fresh cases also show it is ignored
        // unless startFromSavedGame is set.
        ASSERT_TRUE(startingSavedGame.Initialize(&stored, 1000));
        if (test.cacheValid) {
            SavedGame cachedGame;
            const SavedGamePropertiesResource cached = Record(1, 555, 66, 80.0f);
            ASSERT_TRUE(cachedGame.Initialize(&cached, 99999999));
            ASSERT_TRUE(savedGameManager.CacheGameInformation(&cachedGame));
        }
        startFromSavedGame = test.saved;
        startFromCachedGame = test.cached;
        SetUpNextGameStage(1);
        EXPECT_EQ(lastGameStartKind, test.kind);
        EXPECT_TRUE(gameControl.inGame);
        EXPECT_EQ(gameControl.currentLevel, test.level);
        EXPECT_EQ(gameControl.score, test.score);
        EXPECT_EQ(gameControl.money, test.money);
        // Both start flags are consumed by the new game, whichever path it took.
        EXPECT_FALSE(startFromSavedGame);
        EXPECT_FALSE(startFromCachedGame);
        EXPECT_EQ(comingMode, kBriefingMode) << "no movie: the briefing";
        // Only the first case reaches this. The fourth is also fresh, but it asked for the cache.
        if (test.kind == GameStartKind::Fresh && !test.cached) {
            // Without a briefing screen the game goes straight to play.
            GameModeTable::ClearScreens();
            // inGame is cleared, as SetUp does, so the second call starts from the same state as
            // the first.
            gameControl.inGame = false;
            SetUpNextGameStage(1);
            EXPECT_EQ(comingMode, kPlayMode);
        }
        if (test.kind == GameStartKind::Stored)
            EXPECT_TRUE(savedGameManager.IsCacheValid()) << "a stored game becomes the restart point";
        TearDown();
    }
}

TEST_F(LevelStartTest, TheLevelStartRunsItsThirtyStepsInOrderWithTheFamiliesAtTheirPlaces)
{
    // The carrier is marked present both in the level resource, before the stage is set up, and in
    // the running level afterwards.
    GameLevelPropertiesResource& record = *gameLevelManager.GetGameLevel(0);
    record.carrierPresent = 1;
    SetUpNextGameStage(0);
    GameLevel& level = gameControl.gameLevel;
    level.carrierPresent = true;
    level.carrierIndex = 0;
    PlayConnections::carrier.view = CarrierView;
    carrierActive = false;
    // A valid restart point is cached just before the level start, so that its invalidation
    // afterwards is visible.
    savedGameManager.InvalidateCache();
    SavedGame cachedGame;
    const SavedGamePropertiesResource cached = Record(0, 1, 1, 1.0f);
    ASSERT_TRUE(cachedGame.Initialize(&cached, 99999999));
    ASSERT_TRUE(savedGameManager.CacheGameInformation(&cachedGame));
    // A nonzero stage mode, an active mega bomb and scale 1 are set so that their resets, or the
    // lack of a zoom, show up in the checks below.
    levelStageMachine.gameLevelMode = 17;
    screenScale = 1.0;
    goodyMegaBombActive = true;

    InitializeGameMode();

    // The step log holds kSteps entries, entry i holding i + 1. Each step therefore ran exactly
    // once, numbered from 1, in order.
    ASSERT_EQ(LevelStartLog::Count(), LevelStartLog::kSteps);
    for (uint32_t step = 0; step < LevelStartLog::kSteps; ++step)
        EXPECT_EQ(LevelStartLog::At(step), step + 1);
    // Emptying order differs from registration order, particles are emptied but never started, and
    // weather is updated before it is started.
    const std::vector<std::string> expected = {
        // Step 2: the pools emptied in their order (registered ones only), then the level's objects.
        "empty goodies", "empty clouds", "empty teleporters", "empty projectiles", "empty particles", "empty carrier",
        "start projectiles", "start carrier", "start goodies", "start clouds", "start teleporters",
        // Step 21: one simulation step in the update's order.
        "update goodies", "update clouds", "update teleporters", "update carrier", "update particles",
        "update projectiles", "update weather",
        // Step 29: the weather.
        "start weather"};
    EXPECT_EQ(familySteps, expected);
    EXPECT_EQ(levelStageMachine.gameLevelMode, 0u) << "the stage machine starts over";
    EXPECT_FALSE(savedGameManager.IsCacheValid());
    EXPECT_FALSE(goodyMegaBombActive);
    EXPECT_EQ(numberUpdates, 0u);
    EXPECT_EQ(gameControl.levelTime, 0.0);
    // carrierActive is false here, so the take-off branch is skipped.
    EXPECT_EQ(screenScale, 1.0) << "no active carrier: no take-off run and no zoom";
    // The carrier's start 512 inside the default field, heading for a point of the inner boundary.
    EXPECT_TRUE(carrierStart.requested);
    // The start's x must lie at least 512 inside both edges of the field.
    EXPECT_GE(carrierStart.x, collisions.fieldMinX + 512.0);
    EXPECT_LE(carrierStart.x, collisions.fieldMaxX - 512.0);
    // The greeting and the opening billboard.
    ASSERT_GE(PlayAnnouncements::Size(), 2u);
    EXPECT_STREQ(PlayAnnouncements::At(0).text, "Go Kestrov, Go !");
    EXPECT_EQ(PlayAnnouncements::At(1).kind, PlayAnnouncements::Kind::Billboard);
    EXPECT_EQ(PlayAnnouncements::At(1).value, 0u);
}

// The same level start with carrierActive true: the take-off hook must run, and both the screen
// scale and its target become 2.
TEST_F(LevelStartTest, WithTheCarrierAfloatTheLevelOpensZoomedInOnTheTakeOffRun)
{
    SetUpNextGameStage(0);
    gameControl.gameLevel.carrierPresent = true;
    PlayConnections::carrier.view = CarrierView;
    // Static, so the capture-less hook can set it. It is reset because a static keeps its value
    // across runs.
    static bool tookOff = false;
    tookOff = false;
    PlayConnections::carrier.beginTakeoffRun = [] { tookOff = true; };
    carrierActive = true;
    InitializeGameMode();
    EXPECT_TRUE(tookOff);
    EXPECT_EQ(screenScale, 2.0);
    EXPECT_EQ(screenScaleTarget, 2.0);
}

} // namespace
