// The program's global state and its two initialisation routines.
#include "shell/GameGlobals.h"

#include "shell/GameCheckManager.h"
#include "shell/GameControl.h"
#include "shell/GameLevelManager.h"
#include "shell/General.h"
#include "shell/SavedGameManager.h"
#include "shell/Scenario.h"
#include "shell/ScenarioLoading.h"
#include "shell/ScoreTableManager.h"
#include "shell/ThumbnailManager.h"
#include "shell/UserInfo.h"

#include "audio/MusicTrackManager.h"
#include "audio/MusicTrackPlayer.h"
#include "audio/SoundCategoryManager.h"
#include "audio/SoundEffectManager.h"
#include "audio/SoundEffects.h"
#include "audio/SoundLoops.h"
#include "display/DisplayControl.h"
#include "display/SpriteManager.h"
#include "foundation/Logger.h"
#include "foundation/MEventQueue.h"
#include "foundation/MPreferences.h"
#include "foundation/MStringLocalizer.h"
#include "foundation/RandomNumber.h"
#include "foundation/Transformation.h"
#include "foundation/Trigonometry.h"
#include "foundation/VideoTimer.h"
#include "interface/DialogList.h"
#include "interface/MessageList.h"

#include <chrono>

bool programInitialized = false;
bool programQuitting = false;

// These are the same start values that SetStartScreenConstants restores. Panel 192 plus game area
// 608 makes the 800-pixel width.
uint32_t screenWidth = 800;
uint32_t screenHeight = 600;
uint32_t displayAreaWidth = 800;
uint32_t displayAreaHeight = 600;
uint32_t panelWidth = 192;
uint32_t panelHeight = 600;
uint32_t gameAreaWidth = 608;
uint32_t gameAreaHeight = 600;
double shipX = 400.0;
double shipY = 300.0;
double dialogWidth = 800.0;
double dialogHeight = 600.0;
double dialogXOffset = 0.0;
double dialogYOffset = 0.0;

MouseLocation mouseLocation;
MouseLocation mouseLastLocation;
bool isSpaceKeyDown = false;
bool isShiftKeyDown = false;
bool isOptionKeyDown = false;
bool isCommandKeyDown = false;

bool startFromSavedGame = false;
bool startFromCachedGame = false;
bool forceLevelSelection = false;
SavedGame startingSavedGame;
char lastGameNameUsed[kGameNameSize] = {};
char lastGameNameSaved[kGameNameSize] = {};

// The two stores of the player's files that no other unit owns an instance of.
SavedGameManager savedGameManager;
// The saved-game and score stores are defined here, and their Initialize calls come from
// InitializeGlobals.
ScoreTableManager scoreTableManager;

namespace {

// Restores the 800 x 600 start layout and forgets the mouse and modifier state. InitializeGlobals
// calls it after the managers, before preferences are read.
void SetStartScreenConstants()
{
    screenWidth = 800;
    screenHeight = 600;
    displayAreaWidth = 800;
    displayAreaHeight = 600;
    panelWidth = 192;
    panelHeight = 600;
    gameAreaWidth = 608;
    gameAreaHeight = 600;
    shipX = 400.0;
    shipY = 300.0;
    dialogWidth = 800.0;
    dialogHeight = 600.0;
    dialogXOffset = 0.0;
    dialogYOffset = 0.0;
    Transformation::SetVisibleArea(800.0, 600.0);
    mouseLocation = {};
    mouseLastLocation = {};
    isSpaceKeyDown = false;
    isShiftKeyDown = false;
    isOptionKeyDown = false;
    isCommandKeyDown = false;
}

// One row of 16 slots per phase. Being constinit, the table is zero before any dynamic
// initialisation, so steps can be connected from other units' static initialisers in any order.
constinit StartUpStep startUpSteps[static_cast<uint32_t>(StartUpPhase::Count)][kStartUpStepCount] = {};

} // namespace

// Slots fill from the front and are never emptied, so the first null slot ends the list. A step
// already present returns true without being added a second time, and a full row returns false.
bool ConnectStartUpStep(StartUpPhase phase, StartUpStep step)
{
    if (phase >= StartUpPhase::Count || step == nullptr)
        return false;
    for (StartUpStep& slot : startUpSteps[static_cast<uint32_t>(phase)]) {
        if (slot == step)
            return true;
        if (slot == nullptr) {
            slot = step;
            return true;
        }
    }
    return false;
}

// Steps run in slot order, which is the order they were connected. An unknown phase runs nothing.
void RunStartUpSteps(StartUpPhase phase)
{
    if (phase >= StartUpPhase::Count)
        return;
    for (const StartUpStep step : startUpSteps[static_cast<uint32_t>(phase)])
        if (step != nullptr)
            step();
}

double SecondsSinceBoot()
{
    const auto sinceOrigin = std::chrono::steady_clock::now().time_since_epoch();
    // duration<double> converts the steady clock's ticks to seconds, keeping the fraction.
    return std::chrono::duration<double>(sinceOrigin).count();
}

// For example, 2.5 seconds gives 2560. Zero or negative readings give 0, and readings at or above
// about 4194304 seconds give the largest 32-bit value.
uint32_t RandomSeedFromClock(double seconds)
{
    const double scaled = seconds * 1024.0;
    // Written so that NaN also lands on 0.
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(scaled);
}

// The Globals steps run after the sprite store and GameLevelManager are initialised. The sound
// objects are initialised last, and the first one that fails ends the method, leaving those after
// it uninitialised.
bool InitializeGlobals()
{
    LOG_FUNCTION();
    // Results are ignored except for the sound objects at the end: each object logs its own trouble and stays
    // unusable.
    if (MEventQueue::eventQueue != nullptr)
        (void)MEventQueue::eventQueue->Initialize();
    programInitialized = false;
    programQuitting = false;
    VideoTimer::videoTimer->ResetTiming(VideoTimer::VideoTimerMode::RealTime);

    (void)General::general->Initialize();
    (void)GameControl::gameControl->Initialize();
    (void)UserInfo::userInfo->Initialize();
    (void)Trigonometry::Initialize();

    // The crank count restarts together with the seed.
    RandomNumber::currentSeed = RandomSeedFromClock(SecondsSinceBoot());
    RandomNumber::numberCranks = 0;

    // The scenario globals are reset before an empty scenario is built in the Scenario singleton.
    ResetScenarioGlobals();
    (void)Scenario::scenario->InitializeNewScenario();

    (void)SpriteManager::spriteManager->Initialize();
    (void)GameLevelManager::gameLevelManager->Initialize();
    RunStartUpSteps(StartUpPhase::Globals);

    (void)DialogList::dialogList->Initialize();
    (void)ThumbnailManager::thumbnailManager->Initialize();
    (void)MessageList::messageList->Initialize();
    (void)MStringLocalizer::stringLocalizer->Initialize();

    (void)SavedGameManager::savedGameManager->Initialize(kSavedGamesFileName);
    (void)GameCheckManager::gameCheckManager->Initialize();

    SetStartScreenConstants();

    (void)MPreferences::preferences->Initialize(kPreferencesFileName);
    (void)ScoreTableManager::scoreTableManager->Initialize();
    // The scenario counts start empty; nothing here lists the scenarios.
    numberScenarios = 0;
    numberAvailableScenarios = 0;

    (void)MusicTrackManager::musicTrackManager->Initialize();
    (void)MusicTrackPlayer::musicTrackPlayer->Initialize();

    if (!SoundEffectManager::soundEffectManager->Initialize()) {
        LOG_MESSAGE("Could not initialize the sound effects manager object successfully.");
        return LOG_FAILURE(false);
    }
    if (!SoundCategoryManager::soundCategoryManager->Initialize()) {
        LOG_MESSAGE("Could not initialize the sound category manager object successfully.");
        return LOG_FAILURE(false);
    }
    if (!SoundEffects::soundEffects->Initialize()) {
        LOG_MESSAGE("Could not initialize the sound effects object successfully.");
        return LOG_FAILURE(false);
    }
    if (!SoundLoops::soundLoops->Initialize()) {
        LOG_MESSAGE("Could not initialize the sound loops object successfully.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

// The panel keeps 192 x 600 while the game area takes the whole display area. The subtraction is
// done in double, so a display narrower than 800 gives a negative offset instead of wrapping. For
// example, 1024 x 768 puts the ship at 512, 384 and the dialog at offsets 112, 84.
void SetDisplayParameters(uint32_t modeWidth, uint32_t modeHeight, uint32_t gameWidth, uint32_t gameHeight)
{
    screenWidth = modeWidth;
    screenHeight = modeHeight;
    displayAreaWidth = gameWidth;
    displayAreaHeight = gameHeight;
    panelWidth = 192;
    panelHeight = 600;
    gameAreaWidth = displayAreaWidth;
    gameAreaHeight = displayAreaHeight;
    shipX = displayAreaWidth * 0.5;
    shipY = displayAreaHeight * 0.5;
    dialogXOffset = (displayAreaWidth - dialogWidth) * 0.5;
    dialogYOffset = (displayAreaHeight - dialogHeight) * 0.5;
    Transformation::SetVisibleArea(displayAreaWidth, displayAreaHeight);
}

// Without a selected mode, the screen size falls back to the game resolution.
bool InitializeDisplayParameters()
{
    LOG_FUNCTION();
    const DisplayControl* control = DisplayControl::displayControl;
    const DisplayControl::Mode* mode = control->SelectedMode();
    const uint32_t modeWidth = mode != nullptr ? mode->width : control->gameWidth;
    const uint32_t modeHeight = mode != nullptr ? mode->height : control->gameHeight;
    SetDisplayParameters(modeWidth, modeHeight, control->gameWidth, control->gameHeight);
    LOG_VALUE("The display area width is  %d.", displayAreaWidth);
    LOG_VALUE("The display area height is %d.", displayAreaHeight);
    LOG_RETURN(true);
}
