// A game's state across the crossings of the started program: a game with a fleet of its own saved at the second
// level's briefing and loaded again (by name, and as the automatic save the main screen resumes), the second level
// restarted from the pause screen, a game ended after a known play time, a timed game over while the next plane
// waits on the carrier, the level's greeting, and a scenario loaded again after a game ended in the thick of it.
#include "screens/MainScreen.h"
#include "screens/NameEntryScreen.h"

#include "display/DisplayControl.h"
#include "effects/DebrisList.h"
#include "effects/ParticleList.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "game/InformationPanel.h"
#include "game/LevelStageMachine.h"
#include "game/PlayConnections.h"
#include "game/PlayFamilies.h"
#include "game/PlayHooks.h"
#include "game/PlayScreen.h"
#include "interface/Interface.h"
#include "interface/MessageList.h"
#include "player/AircraftProgressionManager.h"
#include "player/Carrier.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/SavedGameManager.h"
#include "shell/Scenario.h"
#include "shell/ScenarioLoading.h"
#include "shell/ScoreTableManager.h"
#include "weapons/ProjectileList.h"

#include "PlayProgram.h"
#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace flowtest;
using namespace playtest;

SavedGameManager& Saves()
{
    return *SavedGameManager::savedGameManager;
}

GameControl& Game()
{
    return *GameControl::gameControl;
}

// The fleet as a saved game stores it: one entry per ladder slot, and the entry under control.
struct Fleet {
    std::vector<SavedGameAircraftEntry> entries;
    uint32_t controlled = 0;
};

Fleet ReadFleet()
{
    Fleet fleet;
    fleet.entries.resize(SavedGamePropertiesResource::kMaxAircraft);
    const uint32_t filled = AircraftProgressionManager::aircraftProgressionManager->WriteAircraftEntries(
        fleet.entries.data(), SavedGamePropertiesResource::kMaxAircraft, &fleet.controlled);
    fleet.entries.resize(filled);
    return fleet;
}

std::string Describe(const Fleet& fleet)
{
    std::ostringstream text;
    for (size_t slot = 0; slot < fleet.entries.size(); ++slot) {
        const SavedGameAircraftEntry& e = fleet.entries[slot];
        if (e.shipID == ResourceManager::kNoResourceID && e.active == 0)
            continue;
        text << "slot " << slot << (slot == fleet.controlled ? " (controlled)" : "") << ": ship " << e.shipID
             << " active " << e.active << " lost " << e.lost << " owned " << e.acquired << " levels "
             << e.primaryWeaponLevel << '/' << e.secondaryWeaponLevel << '/' << e.tertiaryWeaponLevel << " gun "
             << e.gunMode << " fuel " << e.fuel << " (+" << e.fuelMaximumBonus << ") shield " << e.shield << " (+"
             << e.shieldMaximumBonus << ")\n";
    }
    return text.str();
}

// The game's score, money and time with the fleet, as the test's report shows them.
std::string Describe(const char* when)
{
    const GameControl& game = Game();
    std::ostringstream text;
    text << when << ": level " << game.currentLevel + 1 << " score " << game.score << " money " << game.money
         << " play time " << game.playTime << "\n  state log: " << StateLogLine(0) << "\n"
         << Describe(ReadFleet());
    return text.str();
}

// The game in play on the first level gets a fleet no new game has: more planes (a high score unlocks them), the
// controlled trainer's weapon upgraded, its gun in machine-gun mode, its tanks and shield raised as the goodies
// raise them, one of the new planes lost and the other's weapons upgraded.
void ShapeTheFleet()
{
    GameControl& game = Game();
    game.score = 6400;
    game.money = 777;
    ASSERT_NE(PlayConnections::plane.updateProgression, nullptr);
    PlayConnections::plane.updateProgression();
    PlayerAircraftList& list = *PlayerAircraftList::playerAircraftList;
    PlayerAircraft* controlled = list.GetControlledAircraft();
    ASSERT_NE(controlled, nullptr);
    EXPECT_TRUE(controlled->UpgradePrimaryWeapon(PlayerAircraft::kNone));
    EXPECT_TRUE(controlled->UpgradeMachineGunMode(PlayerAircraft::kNone));
    controlled->fuelCapacityBonus += 40.0F;
    controlled->maximumFuel += 40.0F;
    controlled->fuel = controlled->maximumFuel - 5.0F;
    controlled->shieldCapacityBonus += 25.0F;
    controlled->maximumShield += 25.0F;
    controlled->shield = controlled->maximumShield - 3.0F;
    controlled->UpdateFuelAndShield();
    uint32_t others = 0;
    for (auto* node = list.Head(); node != nullptr; node = node->Next()) {
        PlayerAircraft& plane = node->element;
        if (&plane == controlled || !plane.active)
            continue;
        if (++others == 1) {
            plane.lost = true;
        } else {
            (void)plane.UpgradePrimaryWeapon(PlayerAircraft::kNone);
            (void)plane.UpgradeSecondaryWeapon(PlayerAircraft::kNone);
        }
    }
    ASSERT_GE(others, 2u) << "the score unlocks two more planes";
    list.CountAircraft();
}

// The briefing reached once the screen left has gone, after the level's opening movie when it has one.
bool ReachBriefing()
{
    (void)RunUntilModeChanges();
    return ReachMode(kBriefingMode, 6000);
}

class GameCrossings : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BeginGame(0));
        while (Saves().GetResourceCount() > 0)
            (void)Saves().DeleteSavedGame(0);
    }
    void TearDown() override
    {
        EndGame();
        General::general->gameType = General::kCampaign;
        while (Saves().GetResourceCount() > 0)
            (void)Saves().DeleteSavedGame(0);
    }

    // The game as it stands at a moment: its fleet, score, money and play time.
    struct Standing {
        Fleet fleet;
        uint32_t score = 0;
        int32_t money = 0;
        double playTime = 0.0;
    };

    // The first level flown a little with a fleet of its own, then its warp: the second level's briefing, where the
    // game is cached (and saved automatically) as it stands.
    static void ReachTheSecondBriefing(Standing* standing)
    {
        ASSERT_TRUE(ReachPlayThroughTheHangar());
        for (int tick = 0; tick < 30; ++tick)
            Tick();
        ShapeTheFleet();
        startNextLevel = true;
        ASSERT_TRUE(ReachBriefing());
        ASSERT_EQ(Game().currentLevel, 1);
        *standing = {ReadFleet(), Game().score, Game().money, Game().playTime};
        std::cout << Describe("At the second level's briefing") << std::flush;
    }

    static void ExpectTheGameAsItWas(const Standing& was)
    {
        const GameControl& game = Game();
        EXPECT_TRUE(game.inGame);
        EXPECT_EQ(game.currentLevel, 1);
        EXPECT_EQ(game.score, was.score);
        EXPECT_EQ(game.money, was.money);
        EXPECT_NEAR(game.playTime, was.playTime, 1e-3);
        const Fleet now = ReadFleet();
        EXPECT_EQ(now.controlled, was.fleet.controlled);
        EXPECT_EQ(Describe(now), Describe(was.fleet));
    }
};

TEST_F(GameCrossings, AGameSavedAtTheBriefingLoadsWithItsFleetScoreAndMoneyByNameAndAsTheAutomaticSave)
{
    Standing atBriefing;
    ReachTheSecondBriefing(&atBriefing);
    ASSERT_EQ(Saves().GetResourceCount(), 1u) << "the briefing saves the game automatically";

    // Saved by name from the briefing.
    ClickControl(2);
    ASSERT_TRUE(ReachMode(kSaveGameMode));
    ClickControl(0);
    ASSERT_EQ(RunUntilModeChanges(), kBriefingMode);
    ASSERT_EQ(Saves().GetResourceCount(), 2u);

    // Back to the menus, then the saved game loaded from the load-game screen.
    EndGame();
    ASSERT_TRUE(ReachMode(kLoadGameMode));
    ASSERT_TRUE(SetDialogListSelection(6, 1));
    Tick();
    ClickControl(0);
    ASSERT_TRUE(ReachBriefing());
    std::cout << Describe("Loaded by name") << std::flush;
    ExpectTheGameAsItWas(atBriefing);

    // The automatic save, resumed from the main screen.
    EndGame();
    ASSERT_TRUE(ReachMode(kMainMode));
    ClickControl(kResumeControl);
    ASSERT_TRUE(ReachBriefing());
    std::cout << Describe("Resumed from the automatic save") << std::flush;
    ExpectTheGameAsItWas(atBriefing);

    // The loaded game flies: its first state-log line is the level's start with that fleet.
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    std::cout << "  state log in play: " << StateLogLine(0) << "\n";
    EXPECT_EQ(Game().score, atBriefing.score);
    const PlayerAircraft* plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
    ASSERT_NE(plane, nullptr);
    const SavedGameAircraftEntry& stored = atBriefing.fleet.entries[atBriefing.fleet.controlled];
    EXPECT_EQ(plane->ladderSlot, atBriefing.fleet.controlled);
    EXPECT_EQ(plane->primaryLevel, stored.primaryWeaponLevel);
    // The level starts with a full tank, less what the level start's step and the take-off have burnt.
    EXPECT_NEAR(plane->fuel, plane->maximumFuel, 1.0);
    EXPECT_FLOAT_EQ(plane->maximumFuel - plane->properties.fuelCapacity, stored.fuelMaximumBonus);
}

TEST_F(GameCrossings, RestartingTheSecondLevelFromThePauseBeginsItAsItBegan)
{
    Standing atBriefing;
    ReachTheSecondBriefing(&atBriefing);
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The level played on: points, money and upgrades won, a plane lost.
        for (int tick = 0; tick < 40; ++tick)
            Tick();
        Game().score += 900;
        Game().money += 55;
        PlayerAircraft* plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
        ASSERT_NE(plane, nullptr);
        (void)plane->UpgradeTertiaryWeapon(PlayerAircraft::kNone);
        for (auto* node = PlayerAircraftList::playerAircraftList->Head(); node != nullptr; node = node->Next())
            if (&node->element != plane && node->element.active)
                node->element.lost = true;

        PressEscape();
        ASSERT_TRUE(ReachMode(kPausedMode));
        ClickControl(5);
        ASSERT_TRUE(ReachBriefing());
        std::cout << Describe("Restarted from the pause") << std::flush;
        ExpectTheGameAsItWas(atBriefing);
        ASSERT_TRUE(ReachPlayThroughTheHangar());
    }
}

TEST_F(GameCrossings, AGameEndedAfterAKnownPlayTimeStoresAndShowsThatTimeOnce)
{
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    for (int tick = 0; tick < 20; ++tick)
        Tick();
    // Earlier levels took 100 s, this one 42 s so far; a score no table holds sends the result to the name entry.
    GameControl& game = Game();
    game.playTime = 100.0;
    game.levelTime = 42.0;
    game.score = 4000000000u;
    const uint32_t stepsBefore = numberUpdates;
    game.gameOver = true;
    Tick();
    const double expected = 142.0 + 0.01 * (numberUpdates - stepsBefore);
    EXPECT_NEAR(game.playTime + game.levelTime, expected, 1e-6);
    ASSERT_EQ(RunUntilModeChanges(), kNameEntryMode);
    ASSERT_TRUE(ReachMode(kNameEntryMode));
    char shown[32];
    std::snprintf(shown, sizeof shown, "%0.1f", expected);
    EXPECT_STREQ(GetEditItemText(12), shown);
    SetEditItemText(6, "Once Counted");
    Tick();
    ClickControl(0);
    ASSERT_EQ(RunUntilModeChanges(), kScoresMode);
    const Scenario& scenario = *Scenario::scenario;
    const ScoreTablePropertiesResource* table = ScoreTableManager::scoreTableManager->GetScoreTableResource(
        scenario.fileName.Data(), scenario.name.Data(), General::kCampaign, General::general->difficulty);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->places[0].pilotName, "Once Counted");
    EXPECT_NEAR(table->places[0].playTime, expected, 1e-3);
}

// The timed level's end is counted with the fleet's planes, not the field's: the controlled plane gone, another
// waiting on the carrier still lets the finish in.
TEST_F(GameCrossings, ATimedLevelEndedWhileTheNextPlaneWaitsOnTheCarrierReachesTheTopAces)
{
    General::general->gameType = General::kTimedScore;
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    for (int tick = 0; tick < 20; ++tick)
        Tick();
    Game().score = 6400;
    PlayConnections::plane.updateProgression();
    Game().score = 4000000000u;
    // The controlled plane gone from the field while others wait to be chosen.
    PlayerAircraft* plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
    ASSERT_NE(plane, nullptr);
    plane->lost = true;
    plane->active = false;
    PlayerAircraftList::playerAircraftList->CountAircraft();
    ASSERT_GT(PlayerAircraftList::playerAircraftList->GetAvailableAircraft(), 0u);
    levelStageMachine.gameLevelMode = LevelStageMachine::kLastStage;
    EXPECT_EQ(RunUntilModeChanges(), kNameEntryMode);
}

TEST_F(GameCrossings, PlayResumedAfterThePauseStartsTheControlledPlanesWeaponsAgain)
{
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    PlayerAircraft* plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
    ASSERT_NE(plane, nullptr);
    PressEscape();
    ASSERT_TRUE(ReachMode(kPausedMode));
    // Weapons left stopped while the game waited.
    plane->primaryWeapon.Deactivate();
    plane->secondaryWeapon.Deactivate();
    PressEscape();
    ASSERT_EQ(RunUntilModeChanges(), kPlayMode);
    EXPECT_NE(plane->primaryWeapon.active, 0u);
    EXPECT_NE(plane->secondaryWeapon.active, 0u);
}

// A lost carrier ends the game four seconds later; a level that never had one plays on past that delay, and its
// panel never says the game is over.
TEST_F(GameCrossings, ALevelWithoutACarrierPlaysOnPastTheGameOverDelay)
{
    Game().gameLevel.carrierPresent = false;
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    const double start = VideoTimer::videoTimer->gameTime;
    bool panelShowedGameOver = false;
    while (VideoTimer::videoTimer->gameTime < start + 6.0 && currentMode == kPlayMode) {
        // Kept whole, so that only the missing carrier could end the game.
        if (PlayerAircraft* plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft())
            plane->shield = plane->maximumShield;
        TickFor(0.09);
        panelShowedGameOver = panelShowedGameOver || informationPanel.ReadGame(nullptr).gameOverShown;
    }
    EXPECT_GE(VideoTimer::videoTimer->gameTime, start + 6.0);
    EXPECT_EQ(currentMode, kPlayMode);
    EXPECT_FALSE(Carrier::carrier->active);
    EXPECT_FALSE(gameOverStarted) << "no game-over delay runs";
    EXPECT_FALSE(Game().gameOver);
    EXPECT_TRUE(Game().inGame);
    EXPECT_FALSE(panelShowedGameOver);
}

TEST_F(GameCrossings, TheLevelGreetsThePlayerInTheMiddleOfTheView)
{
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    const Message* greeting = nullptr;
    for (auto* node = MessageList::messageList->Head(); node != nullptr; node = node->Next())
        if (std::strcmp(node->element.text, "Go Kestrov, Go !") == 0)
            greeting = &node->element;
    ASSERT_NE(greeting, nullptr);
    EXPECT_DOUBLE_EQ(greeting->anchorY, MessageList::kCentreHeight * DisplayControl::displayControl->gameHeight);
}

// Ended from the pause with wreckage, sparks and a shot still flying, the game leaves them in their pools; the
// scenario freed and loaded again (another scenario chosen, the texture detail changed) takes them along with the
// records and images they point into, and the next game's level starts and plays on the new load alone.
TEST_F(GameCrossings, AScenarioLoadedAgainAfterAGameEndedInTheThickOfItKeepsNothingOfThatGameInPlay)
{
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    for (int tick = 0; tick < 30; ++tick)
        Tick();
    PressEscape();
    ASSERT_TRUE(ReachMode(kPausedMode));
    // What was flying when the game paused.
    const PlayerAircraft* plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(debrisList.StartDebrisCluster(0, nullptr, 12, plane->x, plane->y, 20.0, 0.0, 0.0));
    particleList.StartParticleCluster(0, 12, plane->x, plane->y, 0.0, 0.0);
    EXPECT_TRUE(projectileList.StartProjectile(0, plane->x, plane->y, plane->heading, 10.0, 1.0, 0.0, 0.0, nullptr,
        ProjectileOwner::Player, false, 1.0));
    ClickControl(1);
    ASSERT_FALSE(Game().inGame);
    (void)RunUntilModeChanges();

    std::string left;
    for (uint32_t id = 0; id < static_cast<uint32_t>(PlayFamilyId::count); ++id) {
        uint32_t count = 0;
        if (PlayFamilies::Count(static_cast<PlayFamilyId>(id), &count) && count != 0)
            left += std::string(" ") + PlayFamilies::Name(static_cast<PlayFamilyId>(id)) + "=" + std::to_string(count);
    }
    std::cout << "Left in play by the ended game:" << left << "\n";
    for (const char* family : {"player", "debris", "particles", "projectiles"})
        EXPECT_NE(left.find(std::string(" ") + family + "="), std::string::npos) << family << " in" << left;

    ASSERT_TRUE(DestroyScenarioData());
    for (uint32_t id = 0; id < static_cast<uint32_t>(PlayFamilyId::count); ++id) {
        uint32_t count = 0;
        if (PlayFamilies::Count(static_cast<PlayFamilyId>(id), &count))
            EXPECT_EQ(count, 0u) << PlayFamilies::Name(static_cast<PlayFamilyId>(id));
    }
    EXPECT_EQ(PlayerAircraftList::playerAircraftList->GetControlledAircraft(), nullptr);
    EXPECT_FALSE(Carrier::carrier->active);

    ASSERT_TRUE(BeginGame(0));
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    for (int tick = 0; tick < 30; ++tick)
        Tick();
    EXPECT_EQ(currentMode, kPlayMode);
    EXPECT_TRUE(Game().inGame);
    EXPECT_NE(PlayerAircraftList::playerAircraftList->GetControlledAircraft(), nullptr);
}

} // namespace
