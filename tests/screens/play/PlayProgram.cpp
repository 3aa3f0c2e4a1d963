// The started program with play installed.
#include "PlayProgram.h"

#include "StartedProgram.h"

#include "bosses/Bosses.h"
#include "effects/Effects.h"
#include "enemies/Enemies.h"
#include "foundation/MEventQueue.h"
#include "foundation/MPlatformEvent.h"
#include "game/EveryPlayFamily.h"
#include "game/FrameUpdate.h"
#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "game/LevelStart.h"
#include "game/PlayHooks.h"
#include "game/PlayScreen.h"
#include "ground/Ground.h"
#include "interface/FaderList.h"
#include "map/MapConnections.h"
#include "map/MapFamilyConnections.h"
#include "player/Player.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/ScenarioLoading.h"
#include "weapons/Weapons.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace playtest {

namespace {

constexpr uint32_t kRepeatableTickCount = 4242;

// Before the program starts: the libraries of play connect their start-up steps and hooks as main() does.
class PlayEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        MapConnections::Install();
        // The map layers reseed the random numbers as a level loads, from the machine's uptime unless a count is
        // installed: a fixed one makes every level's play, the enemies' aim included, the same in every run.
        MapFamilyConnections::tickCount = [] { return kRepeatableTickCount; };
        InstallEffects();
        InstallWeapons();
        InstallPlayer();
        InstallEnemies();
        InstallGround();
        InstallBosses();
        InstallPlayScreen();
        RegisterEveryPlayFamily();
    }
};

[[maybe_unused]] testing::Environment* const playEnvironment = testing::AddGlobalTestEnvironment(new PlayEnvironment);


} // namespace

bool BeginGame(int32_t level, uint32_t gameType)
{
    if (!flowtest::StartProgram())
        return false;
    // The start installs the menu screens over every mode, play's too: play takes its place again, as main() has it.
    InstallPlayScreen();
    EndGame();
    if (!flowtest::LoadScenarioAtOnce(kDefaultScenarioFileName)) {
        ADD_FAILURE() << "the demo scenario could not be loaded";
        return false;
    }
    General::general->gameType = gameType;
    General::general->ResetCheats();
    startFromSavedGame = startFromCachedGame = false;
    GameModeTable::SetNextStageSetUp(SetUpNextGameStage);
    GameModeTable::SetUpNextGameStage(level);
    if (!GameControl::gameControl->inGame || GameControl::gameControl->currentLevel != level) {
        ADD_FAILURE() << "no game began at level " << level;
        return false;
    }
    (void)MEventQueue::eventQueue->FlushEvents();
    return ReachMode(kBriefingMode);
}

bool ReachMode(GameMode mode, int limit)
{
    if (currentMode != mode && requestedMode == currentMode && !isFading)
        requestedMode = mode;
    return flowtest::TickUntil(
        [mode] { return currentMode == mode && (FaderList::faderList == nullptr || FaderList::faderList->IsDoneFading()); },
        limit);
}

void PressEscape()
{
    flowtest::TypeKey(27, 53);
}

void PressArrow(uint8_t rawCharacter)
{
    static constexpr uint32_t kCodes[4] = {123, 124, 126, 125};
    flowtest::TypeKey(rawCharacter, kCodes[rawCharacter - kRawLeft]);
}

bool ReachPlayThroughTheHangar()
{
    flowtest::ClickControl(0);
    if (!ReachMode(kShipSelectMode))
        return false;
    flowtest::ClickControl(0);
    return ReachMode(kPlayMode);
}

void MovePointer(int32_t x, int32_t y)
{
    MPlatformEvent event;
    event.eventClass = MPlatformEvent::kClassMouse;
    event.kind = MPlatformEvent::kMouseMoved;
    event.mouseX = x;
    event.mouseY = y;
    (void)MEventQueue::eventQueue->AddNewEvent(event);
    flowtest::Tick();
}

void EndGame()
{
    GameControl& game = *GameControl::gameControl;
    game.inGame = false;
    game.gameOver = false;
    isFading = false;
    restartGameWhenPausingGame = restartGameWhenStartingLevel = startNextLevel = false;
    shipSelectIsBeforeGame = false;
    programQuitting = false;
    if (currentMode == kPlayMode)
        LeavePlayView();
    // Whatever screen ran, the next test starts from the main screen.
    if (currentMode != kMainMode && currentMode != kQuitMode) {
        requestedMode = kMainMode;
        flowtest::Tick();
    }
}

HookedRun::HookedRun() : tickCount(MapFamilyConnections::tickCount) {}

HookedRun::~HookedRun()
{
    commandSource = nullptr;
    for (const char* name : {"KESTROVA_PLAY", "KESTROVA_SEED", "KESTROVA_STATE_LOG", "KESTROVA_INPUT_SCRIPT"})
        unsetenv(name);
    ForgetPlayHooks();
    MapFamilyConnections::tickCount = tickCount;
    // Left in a menu, the hooked run asked the program to quit; the next test starts from the main screen.
    if (requestedMode == kQuitMode && currentMode != kQuitMode)
        requestedMode = currentMode;
    EndGame();
    if (currentMode == kQuitMode)
        EXPECT_TRUE(flowtest::ResumeAfterQuit());
}

bool HookedRun::Start(std::string* error)
{
    if (!flowtest::StartProgram()) {
        *error = "the program did not start";
        return false;
    }
    InstallPlayScreen();
    GameModeTable::SetNextStageSetUp(SetUpNextGameStage);
    return ReadPlayHooks(error);
}

} // namespace playtest
