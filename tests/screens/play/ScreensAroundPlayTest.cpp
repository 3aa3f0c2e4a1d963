// A game from the briefing through the hangar into play, through the pause and back, to the win screen; the
// hangar opened from play and play resumed after it; a lost plane's replacement gliding onto the deck in the hangar;
// leaving the pause screen by its other two ways.
#include "screens/BriefingScreen.h"
#include "screens/PausedScreen.h"
#include "screens/ShipSelectScreen.h"
#include "screens/WinScreen.h"

#include "audio/MusicTrackPlayer.h"
#include "foundation/VideoTimer.h"
#include "display/TextRenderer.h"
#include "effects/Collisions.h"
#include "foundation/Transformation.h"
#include "game/GameLoop.h"
#include "game/LevelStageMachine.h"
#include "game/PlayConnections.h"
#include "game/InformationPanel.h"
#include "game/PlayScreen.h"
#include "interface/HudItems.h"
#include "interface/Interface.h"
#include "interface/MessageList.h"
#include "player/Carrier.h"
#include "player/PlayerAircraft.h"
#include "player/PlayerAircraftList.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/HighScores.h"
#include "shell/ScoreTableManager.h"

#include "PlayProgram.h"
#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace flowtest;
using namespace playtest;

class ScreensAroundPlay : public testing::Test {
protected:
    void TearDown() override { EndGame(); }

    // The controls the screen addresses, with the kinds it needs of them.
    static void ExpectKinds(std::initializer_list<std::pair<int16_t, uint16_t>> expected)
    {
        for (const auto& [index, kind] : expected) {
            ASSERT_LT(index, numberControls);
            EXPECT_EQ(controls[index].kind, kind) << "control " << index;
        }
    }

    // Through the hangar's launch into play.
    static void LaunchFromHangar()
    {
        ClickControl(0);
        EXPECT_GE(hangar.screenAfterMode, 1u);
        ASSERT_TRUE(TickUntil([] { return hangar.screenAfterMode == 4; }, 600));
        ASSERT_EQ(RunUntilModeChanges(600), kPlayMode);
    }
};

TEST_F(ScreensAroundPlay, AGameRunsFromTheBriefingThroughHangarPlayAndPauseToTheWinScreen)
{
    ASSERT_TRUE(BeginGame(0));
    // The briefing: its dialog, the mission's texts, the spotted enemies and the map; no save on the first level.
    ExpectKinds({{0, kButtonControl}, {1, kButtonControl}, {2, kButtonControl}, {3, kStaticTextControl},
        {6, kStaticTextControl}, {8, kStaticTextControl}});
    EXPECT_EQ(defaultOkayButton, 0);
    EXPECT_EQ(defaultCancelButton, 1);
    EXPECT_EQ(std::strncmp(briefing.missionTextString, "MISSION 1: ", 11), 0) << briefing.missionTextString;
    EXPECT_STRNE(briefing.titleTextString, "");
    EXPECT_TRUE(briefing.haveObjectiveText);
    EXPECT_GT(briefing.numberSpottedEnemies, 0u);
    EXPECT_NE(briefing.map.mapImage, nullptr);
    EXPECT_FALSE(controls[2].visible);

    // Go on: the hangar before the game, over the menu background, uncovered by the faders.
    ClickControl(0);
    EXPECT_TRUE(isFading);
    EXPECT_EQ(comingMode, kShipSelectMode);
    EXPECT_TRUE(shipSelectIsBeforeGame);
    ASSERT_TRUE(ReachMode(kShipSelectMode));
    ExpectKinds({{0, kButtonControl}, {3, kUserAreaControl}, {9, kStaticTextControl}});
    for (int16_t hidden = 4; hidden <= 8; ++hidden)
        EXPECT_TRUE(!controls[hidden].visible && !controls[hidden].active) << hidden;
    EXPECT_TRUE(controls[3].active);
    ASSERT_GT(hangar.numberEntries, 0u);
    EXPECT_EQ(hangar.entries[hangar.selectedAircraftIndex].plane, PlayerAircraftList::playerAircraftList->GetControlledAircraft());

    // Launch: the plane flies off, then play begins and the hangar's flag is cleared.
    LaunchFromHangar();
    EXPECT_FALSE(shipSelectIsBeforeGame);
    ASSERT_TRUE(ReachMode(kPlayMode));
    for (int tick = 0; tick < 30; ++tick)
        Tick();

    // Escape pauses on its release; the pause screen resumes with either default key.
    PressEscape();
    ASSERT_TRUE(ReachMode(kPausedMode));
    const double pausedAt = gamePauseTime;
    ExpectKinds({{0, kButtonControl}, {1, kButtonControl}, {5, kButtonControl}, {6, kStaticTextControl}});
    EXPECT_EQ(defaultOkayButton, 0);
    EXPECT_EQ(defaultCancelButton, 0);
    EXPECT_EQ(PausedObjectivesShown(), GameControl::gameControl->gameLevel.hintText[0] != 0);
    ControlRectangle objectives;
    GetDialogControlRectangle(6, &objectives);
    EXPECT_LE(PausedObjectiveLines() * 24.0, objectives.top - objectives.bottom) << "every objective line shows";
    for (int tick = 0; tick < 60; ++tick)
        Tick();
    PressEscape();
    EXPECT_EQ(comingMode, kPlayMode);
    ASSERT_EQ(RunUntilModeChanges(), kPlayMode);
    // The game's clock carries on from where play was left, not from the time spent paused.
    EXPECT_NEAR(VideoTimer::videoTimer->gameTime, pausedAt, 0.05);
    EXPECT_TRUE(GameControl::gameControl->inGame);
    ASSERT_TRUE(ReachMode(kPlayMode));

    // The last level's warp wins the game: the win screen greets in the middle of control 4.
    GameControl& game = *GameControl::gameControl;
    game.currentLevel = static_cast<int32_t>(game.GetNumberLevels()) - 1;
    game.gameLevel.endMoviePresent = false;
    startNextLevel = true;
    ASSERT_EQ(RunUntilModeChanges(), kWinMode);
    EXPECT_TRUE(playerJustWonGame);
    ASSERT_TRUE(ReachMode(kWinMode));
    EXPECT_STREQ(WinGreeting(), "Congratulations!");
    ControlRectangle area;
    GetDialogControlRectangle(4, &area);
    int32_t x = 0, y = 0;
    WinGreetingPlace(&x, &y);
    EXPECT_EQ(x, static_cast<int32_t>((area.left + area.right) / 2.0));
    EXPECT_EQ(y, static_cast<int32_t>((area.bottom + area.top) / 2.0));
    const bool topAce = ScoreTableManager::scoreTableManager->PlayerIsTopAce(game.score,
        static_cast<uint32_t>(game.currentLevel), static_cast<float>(game.playTime + game.levelTime));
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), topAce ? kNameEntryMode : kMainMode);
}

TEST_F(ScreensAroundPlay, LandingOpensTheHangarOverThePlayFieldAndPlayResumesWithoutTheTimeSpentThere)
{
    ASSERT_TRUE(BeginGame(0));
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    for (int tick = 0; tick < 20; ++tick)
        Tick();

    PlayerAircraft& plane = *PlayerAircraftList::playerAircraftList->GetControlledAircraft();
    plane.fuel = 0.25F * plane.maximumFuel;
    MusicTrackPlayer& tracks = *MusicTrackPlayer::musicTrackPlayer;
    const uint32_t trackState = tracks.GetState();
    restartGameWhenStartingLevel = true;
    // No cover fade: the hangar keeps the play field as its backdrop and darkens it over a second.
    ASSERT_EQ(RunUntilModeChanges(20), kShipSelectMode);
    const double enteredAt = shipSelectStartTime;
    // Play will pick up at the play clock's time when it was left, not at this screen's real-time clock.
    EXPECT_DOUBLE_EQ(enteredAt, gamePauseTime);
    EXPECT_TRUE(shipSelected);
    EXPECT_FALSE(shipSelectIsBeforeGame);
    EXPECT_TRUE(hangar.darkeningScreen);
    // The level's music track plays on in the hangar.
    if (trackState == MusicTrackPlayer::kStatePlaying) {
        EXPECT_EQ(tracks.GetState(), MusicTrackPlayer::kStatePlaying);
    }
    // Half a tank taken on.
    EXPECT_NEAR(plane.fuel, 0.75F * plane.maximumFuel, 1e-3);
    ASSERT_TRUE(TickUntil([] { return !hangar.darkeningScreen; }, 200));
    EXPECT_DOUBLE_EQ(hangar.fadeTranslucency, 0.75);
    EXPECT_DOUBLE_EQ(hangar.shipTranslucency, 0.0);
    for (int tick = 0; tick < 60; ++tick)
        Tick();

    // The launch, then the play field brightens for a second before play resumes.
    ClickControl(0);
    ASSERT_TRUE(TickUntil([] { return hangar.lighteningScreen; }, 600));
    EXPECT_EQ(currentMode, kShipSelectMode);
    ASSERT_EQ(RunUntilModeChanges(200), kPlayMode);
    EXPECT_FALSE(shipSelected);
    EXPECT_NEAR(VideoTimer::videoTimer->gameTime, enteredAt, 0.05);
    EXPECT_FALSE(restartGameWhenStartingLevel);
}

TEST_F(ScreensAroundPlay, ALostPlaneOpensTheHangarWhereItsReplacementGlidesOntoTheCarrierDeck)
{
    ASSERT_TRUE(BeginGame(0));
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    PlayerAircraft* lost = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
    ASSERT_NE(lost, nullptr);
    // Off the deck and out of the launch's protection, then shot down.
    ASSERT_TRUE(TickUntil([lost] { return !lost->automaticControl && !lost->invincible; }, 1500));
    const uint32_t messagesBefore = static_cast<uint32_t>(MessageList::messageList->ActiveCount());
    (void)lost->DamageAircraft(1e9, lost->x, lost->y, false);
    // The plane's last message goes up over it, and its voice slides the placard in.
    EXPECT_GT(MessageList::messageList->ActiveCount(), messagesBefore);
    EXPECT_TRUE(TickUntil([] { return !HudItems::hudItems->IsIdle(); }, 300));

    // Once it is gone for good and the placards are quiet, the hangar opens with the next plane where the wreck came
    // to rest.
    ASSERT_EQ(RunUntilModeChanges(3000), kShipSelectMode);
    // The lost sortie's messages are not carried over the hangar into the next take-off.
    EXPECT_EQ(MessageList::messageList->ActiveCount(), 0u);
    EXPECT_TRUE(lost->lost);
    const double fellAtX = lost->x;
    const double fellAtY = lost->y;
    EXPECT_FALSE(shipSelectIsBeforeGame);
    PlayerAircraft* next = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, lost);
    ASSERT_TRUE(hangar.shipMoving);
    EXPECT_DOUBLE_EQ(hangar.currentPlayerShipX, fellAtX);
    EXPECT_DOUBLE_EQ(hangar.currentPlayerShipY, fellAtY);
    double deckX = 0.0, deckY = 0.0;
    ASSERT_TRUE(Carrier::carrier->GetNextTakeoffLocation(&deckX, &deckY));
    EXPECT_DOUBLE_EQ(hangar.desiredPlayerShipX, deckX);
    EXPECT_DOUBLE_EQ(hangar.desiredPlayerShipY, deckY);

    // The glide eases from where the plane fell to the deck: halfway through its time it is halfway there.
    const double total = std::hypot(deckX - fellAtX, deckY - fellAtY);
    ASSERT_GT(total, 1.0);
    double halfwayLeft = -1.0;
    ASSERT_TRUE(TickUntil([&] {
        if (halfwayLeft < 0.0
            && VideoTimer::videoTimer->gameTime >= hangar.shipMovementStartTime + HangarState::kGlideTime / 2.0)
            halfwayLeft = std::hypot(deckX - next->x, deckY - next->y);
        return !hangar.shipMoving;
    }, 1200));
    EXPECT_GT(halfwayLeft, 0.3 * total);
    EXPECT_LT(halfwayLeft, 0.7 * total);
    EXPECT_DOUBLE_EQ(next->x, deckX);
    EXPECT_DOUBLE_EQ(next->y, deckY);
}

TEST_F(ScreensAroundPlay, EndingFromThePauseFinishesTheGameAndRestartingBeginsTheLevelAgain)
{
    ASSERT_TRUE(BeginGame(0));
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    PressEscape();
    ASSERT_TRUE(ReachMode(kPausedMode));

    // Restart on the first level: a fresh game at level 0, through the briefing.
    ClickControl(5);
    EXPECT_TRUE(isFading);
    EXPECT_TRUE(GameControl::gameControl->inGame);
    EXPECT_EQ(GameControl::gameControl->currentLevel, 0);
    EXPECT_FALSE(startFromCachedGame);
    ASSERT_TRUE(comingMode == kBriefingMode || comingMode == kMovieMode) << comingMode;
    if (comingMode == kMovieMode)
        comingMode = kBriefingMode;
    ASSERT_EQ(RunUntilModeChanges(), kBriefingMode);

    ASSERT_TRUE(ReachPlayThroughTheHangar());
    PressEscape();
    ASSERT_TRUE(ReachMode(kPausedMode));
    GameControl& game = *GameControl::gameControl;
    const bool topAce = ScoreTableManager::scoreTableManager->PlayerIsTopAce(game.score,
        static_cast<uint32_t>(game.currentLevel), static_cast<float>(game.playTime + game.levelTime));
    ClickControl(1);
    EXPECT_FALSE(game.inGame);
    EXPECT_TRUE(game.gameOver);
    EXPECT_TRUE(gameOverStarted);
    EXPECT_EQ(RunUntilModeChanges(), topAce ? kNameEntryMode : kMainMode);
}

// A game that had infinite shields on for a while scores far above every ace, then has its cheats washed away
// before it ends: neither the pause screen's end nor the win screen lets it into the top aces.
TEST_F(ScreensAroundPlay, AGameOnceCheatedNeverReachesTheTopAcesHoweverItEnds)
{
    enum class Ending { FromThePause, ByWinning };
    for (const Ending ending : {Ending::FromThePause, Ending::ByWinning}) {
        SCOPED_TRACE(ending == Ending::FromThePause ? "from the pause" : "by winning");
        ASSERT_TRUE(BeginGame(0));
        General& general = *General::general;
        general.shieldCheat = 2;
        general.CheckCheats();
        ASSERT_TRUE(ReachPlayThroughTheHangar());
        for (int tick = 0; tick < 10; ++tick)
            Tick();
        general.ResetCheats();
        GameControl& game = *GameControl::gameControl;
        game.score = 9999999;
        ASSERT_TRUE(ScoreTableManager::scoreTableManager->PlayerIsTopAce(game.score,
            static_cast<uint32_t>(game.currentLevel), static_cast<float>(game.playTime + game.levelTime)));
        if (ending == Ending::FromThePause) {
            PressEscape();
            ASSERT_TRUE(ReachMode(kPausedMode));
            ClickControl(1);
        } else {
            game.currentLevel = static_cast<int32_t>(game.GetNumberLevels()) - 1;
            game.gameLevel.endMoviePresent = false;
            startNextLevel = true;
            ASSERT_EQ(RunUntilModeChanges(), kWinMode);
            ASSERT_TRUE(ReachMode(kWinMode));
            ClickControl(0);
        }
        EXPECT_EQ(RunUntilModeChanges(), kMainMode);
        EndGame();
    }
}

// The scores file as the program writes it at exit, with its stamp pinned so that equal tables are equal bytes;
// empty when there is no table to write.
std::vector<char> SavedScoresFile()
{
    const char* pinned = std::getenv("SOURCE_DATE_EPOCH");
    const std::string before = pinned != nullptr ? pinned : "";
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    const std::filesystem::path file
        = std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "kestrova" / ScoreTableManager::kFileName;
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::vector<char> bytes;
    if (SaveHighScores()) {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (pinned != nullptr)
        setenv("SOURCE_DATE_EPOCH", before.c_str(), 1);
    else
        unsetenv("SOURCE_DATE_EPOCH");
    return bytes;
}

// A timed-level table ranks the quickest finish first: a game quit from the pause screen has finished nothing, so
// it asks for no name and leaves every table as it was, however short its time.
TEST_F(ScreensAroundPlay, ATimedGameEndedFromThePauseAsksNoNameAndLeavesTheTopAcesAsTheyWere)
{
    ASSERT_TRUE(BeginGame(0, General::kTimedLevel));
    // A real finish in five minutes, which any quit's few seconds would beat.
    ASSERT_LT(ScoreTableManager::scoreTableManager->AddScoreToTable("Wren", 5000, 0, 300.0f, nullptr), 20u);
    const std::vector<char> before = SavedScoresFile();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    for (int tick = 0; tick < 120; ++tick)
        Tick();
    PressEscape();
    ASSERT_TRUE(ReachMode(kPausedMode));
    ClickControl(1);
    GameControl& game = *GameControl::gameControl;
    EXPECT_TRUE(game.gameOver);
    const GameMode next = RunUntilModeChanges();
    EXPECT_EQ(next, kMainMode);
    // Where a name is asked all the same, the player gives it, as the table would then be written.
    if (next == kNameEntryMode && ReachMode(kNameEntryMode)) {
        ClickControl(0);
        (void)RunUntilModeChanges();
    }
    EXPECT_TRUE(SavedScoresFile() == before) << "the scores file changed";
}

// The level's end is a timed game's end: the stage machine's last stage takes the finished level to the name
// entry with the game's time.
TEST_F(ScreensAroundPlay, ATimedLevelFinishedReachesTheNameEntryWithItsTime)
{
    ASSERT_TRUE(BeginGame(0, General::kTimedLevel));
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    for (int tick = 0; tick < 180; ++tick)
        Tick();
    GameControl& game = *GameControl::gameControl;
    ASSERT_GT(game.levelTime, 1.0);
    levelStageMachine.gameLevelMode = LevelStageMachine::kLastStage;
    EXPECT_EQ(RunUntilModeChanges(), kNameEntryMode);
    ASSERT_TRUE(ReachMode(kNameEntryMode));
    char time[32];
    std::snprintf(time, sizeof(time), "%0.1f", game.playTime + game.levelTime);
    EXPECT_STREQ(GetEditItemText(12), time);
    EXPECT_GT(game.playTime, 1.0);
}

// A plane let go lined up in the carrier's rear capture area, heading up the runway, is taken for a landing in
// every game type but survival, whose carrier takes no plane back (and shows no capture lights).
TEST_F(ScreensAroundPlay, TheCarrierTakesAPlaneLinedUpInItsCaptureAreaInEveryGameTypeButSurvival)
{
    const std::pair<uint32_t, bool> cases[] = {{General::kCampaign, true}, {General::kSurvival, false}};
    for (const auto& [type, taken] : cases) {
        SCOPED_TRACE(testing::Message() << "game type " << type);
        ASSERT_TRUE(BeginGame(0, type));
        ASSERT_TRUE(ReachPlayThroughTheHangar());
        Carrier& ship = carrier;
        PlayerAircraft& plane = *PlayerAircraftList::playerAircraftList->GetControlledAircraft();
        ASSERT_TRUE(TickUntil([&] { return ship.runState == Carrier::kNoRun && !plane.automaticControl; }, 600));
        ASSERT_TRUE(ship.active);
        bool runBegun = false;
        bool lightsShown = false;
        for (int tick = 0; tick < 30 && !runBegun; ++tick) {
            const double along = ship.rearCaptureNear - 0.5 * (ship.rearCaptureNear - ship.rearCaptureFar);
            plane.x = ship.WorldX(ship.deckX, along);
            plane.y = ship.WorldY(ship.deckX, along);
            plane.heading = static_cast<float>(ship.heading);
            Tick();
            runBegun = ship.runState != Carrier::kNoRun;
            lightsShown = lightsShown || ship.rearLightsShown;
        }
        EXPECT_EQ(runBegun, taken);
        EXPECT_EQ(plane.automaticControl, taken);
        if (!taken)
            EXPECT_FALSE(lightsShown) << "capture lights over a carrier that takes no plane";
        EndGame();
    }
}

// Survival has no hangar: a plane lost while another waits on the deck is followed by that one, launched from the
// carrier into the same fight; the last plane's loss ends the game, and a good enough score is asked a name.
TEST_F(ScreensAroundPlay, InSurvivalTheNextPlaneTakesOffFromTheCarrierAndTheLastOnesLossEndsTheGame)
{
    ASSERT_TRUE(BeginGame(0, General::kSurvival));
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    PlayerAircraftList& planes = *PlayerAircraftList::playerAircraftList;
    GameControl& game = *GameControl::gameControl;
    const auto fleet = [] { return PlayConnections::plane.ladderPlanesAvailable(); };
    // The fighter the score brings joins the trainer; the reserves join once both are lost; and a score good enough
    // for the top aces.
    game.score = 1500;
    PlayConnections::plane.updateProgression();
    game.score = 4000000000u;
    ASSERT_GE(fleet(), 2u) << "a survival game with a plane to follow the first";
    int successors = 0;
    for (int loss = 1; loss <= 8 && currentMode == kPlayMode && !game.gameOver; ++loss) {
        SCOPED_TRACE(testing::Message() << "loss " << loss);
        PlayerAircraft* lost = planes.GetControlledAircraft();
        ASSERT_NE(lost, nullptr);
        ASSERT_TRUE(TickUntil([lost] { return !lost->automaticControl && !lost->invincible; }, 1500));
        const uint32_t before = fleet();
        (void)lost->DamageAircraft(1e9, lost->x, lost->y, false);
        PlayerAircraft* next = nullptr;
        ASSERT_TRUE(TickUntil([&] {
            next = planes.GetControlledAircraft();
            return (next != nullptr && next != lost) || game.gameOver;
        }, 3000)) << "neither a next plane nor the game's end followed the lost one";
        EXPECT_TRUE(lost->lost);
        if (game.gameOver) {
            EXPECT_EQ(next, lost) << "no plane after the last";
            break;
        }
        ++successors;
        EXPECT_EQ(currentMode, kPlayMode) << "no hangar between sorties";
        // One plane fewer; with the last plane lost, the reserves have joined the fleet.
        if (before > 1)
            EXPECT_EQ(fleet(), before - 1);
        else
            EXPECT_GE(fleet(), 1u);
        EXPECT_FALSE(next->lost);
        EXPECT_EQ(next->shield, next->maximumShield);
        EXPECT_NE(carrier.runState, Carrier::kNoRun) << "launched by the carrier's take-off run";
        // Off the deck under its own power, with the game going on.
        const double startX = next->x, startY = next->y;
        ASSERT_TRUE(TickUntil([next] { return !next->automaticControl; }, 1500));
        for (int tick = 0; tick < 60; ++tick)
            Tick();
        EXPECT_EQ(next->mode, PlayerAircraft::kFlying);
        EXPECT_GT(std::hypot(next->x - startX, next->y - startY), 100.0);
        EXPECT_FALSE(game.gameOver);
        EXPECT_TRUE(game.inGame);
    }
    EXPECT_GE(successors, 2) << "the fighter and the reserves followed the trainer";
    EXPECT_TRUE(game.gameOver) << "the last plane's loss ends the game";
    EXPECT_EQ(RunUntilModeChanges(3000), kNameEntryMode);
}

// A survival carrier takes no plane back in the fight, but at the level's end it does: the plane flown into the
// capture area after the landing call lands, the carrier warps out, and the level's end is the game's, with the
// name entry where the result enters.
TEST_F(ScreensAroundPlay, ASurvivalLevelEndsWithTheLandingAfterTheLandingCall)
{
    ASSERT_TRUE(BeginGame(0, General::kSurvival));
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    Carrier& ship = carrier;
    PlayerAircraft* plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
    ASSERT_NE(plane, nullptr);
    ASSERT_TRUE(TickUntil([&] { return ship.runState == Carrier::kNoRun && !plane->automaticControl; }, 1500));
    // The escort begins; the frames sail the carrier to its warp point.
    levelStageMachine.gameLevelMode = 33;
    for (int tick = 0; tick < 1500 && levelStageMachine.gameLevelMode < 36 && currentMode == kPlayMode; ++tick)
        TickFor(0.09);
    ASSERT_EQ(levelStageMachine.gameLevelMode, 36u) << "the carrier reached its warp point";
    EXPECT_FALSE(ship.landingCapture) << "no landing before the landing call";
    ASSERT_TRUE(TickUntil([] { return levelStageMachine.gameLevelMode == 37; }, 600));
    EXPECT_TRUE(ship.landingCapture);
    GameControl::gameControl->score = 4000000000u;
    plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
    bool runBegun = false;
    for (int tick = 0; tick < 30 && !runBegun; ++tick) {
        const double along = ship.rearCaptureNear - 0.5 * (ship.rearCaptureNear - ship.rearCaptureFar);
        plane->x = ship.WorldX(ship.deckX, along);
        plane->y = ship.WorldY(ship.deckX, along);
        plane->heading = static_cast<float>(ship.heading);
        Tick();
        runBegun = ship.runState != Carrier::kNoRun;
    }
    ASSERT_TRUE(runBegun) << "the carrier took the plane at the level's end";
    ASSERT_TRUE(TickUntil([] { return levelStageMachine.gameLevelMode >= 38; }, 3000)) << "the plane landed";
    EXPECT_EQ(RunUntilModeChanges(6000), kNameEntryMode);
    EXPECT_EQ(levelStageMachine.gameLevelMode, LevelStageMachine::kLastStage) << "the game ended at the level's end";
    EXPECT_TRUE(GameControl::gameControl->gameOver);
}

// Flown against the field's southern edge (and its other sides), the plane is drawn whole above the information
// panel and inside the screen, never hidden under the panel.
TEST_F(ScreensAroundPlay, AtTheFieldsEdgesThePlaneStaysInViewAboveTheInformationPanel)
{
    ASSERT_TRUE(BeginGame(0));
    ASSERT_TRUE(ReachPlayThroughTheHangar());
    PlayerAircraft* plane = PlayerAircraftList::playerAircraftList->GetControlledAircraft();
    ASSERT_NE(plane, nullptr);
    ASSERT_TRUE(TickUntil([plane] { return !plane->automaticControl; }, 1500));
    const Collisions& field = *Collisions::collisions;
    const double panel = informationPanel.Height();
    ASSERT_GT(panel, 0.0);
    const double r = plane->imageRadius;
    const double W = gameAreaWidth;
    const double H = gameAreaHeight;
    struct Edge {
        const char* name;
        double x, y;
    };
    const double midX = (field.fieldMinX + field.fieldMaxX) / 2.0;
    const double midY = (field.fieldMinY + field.fieldMaxY) / 2.0;
    const Edge edges[] = {{"south", midX, field.fieldMinY}, {"north", midX, field.fieldMaxY},
        {"west", field.fieldMinX, midY}, {"east", field.fieldMaxX, midY}};
    for (const Edge& edge : edges) {
        SCOPED_TRACE(edge.name);
        for (int tick = 0; tick < 3; ++tick) {
            plane->x = edge.x;
            plane->y = edge.y;
            Tick();
        }
        EXPECT_GE(Transformation::shipTargetDisplayY - r, panel - 1.0);
        EXPECT_LE(Transformation::shipTargetDisplayY + r, H + 1.0);
        EXPECT_GE(Transformation::shipTargetDisplayX - r, -1.0);
        EXPECT_LE(Transformation::shipTargetDisplayX + r, W + 1.0);
    }
}

// What the level's stages wait for, in the words its objective texts must use: the time machine parts (the
// components check before the escort, and the opening fight's share when its completion needs them), the
// destruction share when the opening fight's completion needs it, the reinforcement waves the opening fight waits
// for, every kind of boss on the rosters, then the escort to the warp point and the landing.
std::vector<std::string> WhatEndsTheLevel(const GameLevel& level)
{
    const auto counted = [](uint32_t count, const char* one, const char* many) {
        return count == 1 ? std::string(one) : std::to_string(count) + " " + many;
    };
    std::vector<std::string> needs;
    const uint32_t kind = level.completionKind;
    uint32_t parts = level.componentsRequired;
    if (kind == 2 || kind == 4)
        parts = std::max(parts, level.componentsRequiredWithMinimumDestruction);
    if (parts != 0)
        needs.push_back(std::to_string(parts) + (parts == 1 ? " time machine part" : " time machine parts"));
    if (kind == 1 || kind == 4)
        needs.push_back(std::to_string(level.Record().minimumDestructionPercentage) + "%");
    if (level.fewestReinforcementWaves != 0)
        needs.push_back(counted(level.fewestReinforcementWaves, "1 reinforcement wave", "reinforcement waves"));
    const uint32_t groundBosses = level.groundBosses.number + level.extraGroundBosses.number;
    if (groundBosses != 0)
        needs.push_back(counted(groundBosses, "the ground boss", "ground bosses"));
    if (level.enemyRogues.number != 0)
        needs.push_back(counted(level.enemyRogues.number, "the rogue", "rogues"));
    if (level.snakeBosses.number != 0)
        needs.push_back(counted(level.snakeBosses.number, "the snake boss", "snake bosses"));
    if (level.bosses.number != 0)
        needs.push_back(counted(level.bosses.number, "the air boss", "air bosses"));
    needs.emplace_back("escort the carrier to the warp point");
    needs.emplace_back("land on it");
    return needs;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every level's mission line (its number, name and map description) is drawn whole on one line of the briefing
// at the game's 1024 x 768: it never runs past the screen's right edge. Its objectives, on the briefing and on the
// pause screen, name everything the level's records make its stages wait for, so a player learns what ends it; the
// briefing shows them whole.
TEST_F(ScreensAroundPlay, EveryLevelsBriefingFitsAndBothItsObjectivesNameWhatEndsTheLevel)
{
    ASSERT_TRUE(BeginGame(0));
    const auto levels = static_cast<int32_t>(GameControl::gameControl->GetNumberLevels());
    ASSERT_GE(levels, 3);
    for (int32_t level = 0; level < levels; ++level) {
        if (level > 0)
            ASSERT_TRUE(BeginGame(level));
        SCOPED_TRACE(briefing.missionTextString);
        ControlRectangle line;
        GetDialogControlRectangle(4, &line);
        const double width = TextRenderer::textRenderer->GetStringWidth(briefing.missionTextString, kBoldFont, -1);
        EXPECT_GT(width, 0.0);
        // The shadow falls two units to the right.
        EXPECT_LE(line.left + width + 2.0, static_cast<double>(displayAreaWidth));

        const GameLevel& played = GameControl::gameControl->gameLevel;
        EXPECT_TRUE(played.completionKind >= 1 && played.completionKind <= 4) << "any other kind never completes";
        EXPECT_TRUE(played.carrierPresent);
        EXPECT_TRUE(briefing.haveObjectiveText);
        // Whole and still: a longer text would roll through its area faster than a newcomer reads.
        EXPECT_LE(briefing.numberObjectiveLines * 24.0, briefing.objectivesBlockTextHeight);
        for (const char* text : {played.briefingText, played.hintText}) {
            for (const std::string& need : WhatEndsTheLevel(played))
                EXPECT_NE(Lower(text).find(need), std::string::npos) << "\"" << need << "\" in: " << text;
        }
        EndGame();
    }
}

} // namespace
