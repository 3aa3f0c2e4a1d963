// Game control: beginning a game, setting up its levels, the level information of the briefing and level selection.
#include "shell/GameControl.h"

#include "shell/Billboard.h"
#include "shell/GameLevelManager.h"
#include "shell/General.h"
#include "shell/ScenarioConnections.h"

#include "foundation/Logger.h"
#include "foundation/MStringLocalizer.h"
#include "foundation/VideoTimer.h"

#include <cstring>
#include <limits>

// Set by the constructor and cleared by the destructor, so it holds the address of the global
// below for as long as that object exists.
GameControl* GameControl::gameControl = nullptr;
GameControl gameControl;

namespace {

// The map record's four texts of 256 bytes: name, description, location and author.
constexpr uint32_t kMapTextOffsets[4] = {32, 288, 544, 800};
// With the offsets above, the last text starts at 800 and ends at byte 1056. GetLevelInformation
// refuses any map record shorter than this.
constexpr uint32_t kMapTextSize = 256;
constexpr uint32_t kMapTextsEnd = 800 + kMapTextSize;

} // namespace

// The global's constructor registers it. Other units reach the object through this pointer rather
// than by name.
GameControl::GameControl()
{
    gameControl = this;
}

// The pointer is cleared only while it still names this object, so destroying some other instance
// leaves it alone.
GameControl::~GameControl()
{
    if (gameControl == this)
        gameControl = nullptr;
}

// The three pointers are taken in order, and the method stops at the first one that is null. Any
// already assigned keep their values, but `initialized` stays 0.
bool GameControl::Initialize()
{
    LOG_FUNCTION();
    videoTimer = VideoTimer::videoTimer;
    if (videoTimer == nullptr) {
        LOG_MESSAGE("The VideoTimer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    gameLevelManager = GameLevelManager::gameLevelManager;
    if (gameLevelManager == nullptr) {
        LOG_MESSAGE("The GameLevelManager singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    general = General::general;
    if (general == nullptr) {
        LOG_MESSAGE("The General singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    initialized = 1;
    LOG_RETURN(true);
}

// The progression is fetched once and cached. It stays null while there is no GameLevelManager,
// and BeginNewGame refetches it for each game.
GameLevelProgressionResource* GameControl::Progression()
{
    if (levelProgression == nullptr && gameLevelManager != nullptr)
        levelProgression = gameLevelManager->GetGameLevelProgression();
    return levelProgression;
}

// The cached progression is preferred. Before a level has been set up, the count comes from the
// manager, and it is 0 when neither exists.
uint32_t GameControl::GetNumberLevels() const
{
    if (levelProgression != nullptr)
        return levelProgression->numberLevels;
    return gameLevelManager != nullptr ? gameLevelManager->GetNumberLevels() : 0;
}

// The progression is refetched before GetNumberLevels runs, so the range check uses the current
// scenario. An out-of-range start level falls back to the first level: with 5 levels, a startLevel
// of 7 gives currentLevel 0.
bool GameControl::BeginNewGame(uint32_t startLevel, uint32_t newScore, int32_t newMoney, double newPlayTime)
{
    LOG_FUNCTION();
    // A billboard left from the last game would draw its image over the next game's screens after the scenario
    // that held it is freed.
    Billboard::billboard->Stop();
    inGame = true;
    gameOver = false;
    cheated = false;
    // `cheated` is cleared first and then set again at once if a cheat is already on, so that
    // cheat counts against the new game.
    NoteCheats();
    levelProgression = gameLevelManager != nullptr ? gameLevelManager->GetGameLevelProgression() : nullptr;
    currentLevel = startLevel < GetNumberLevels() ? static_cast<int32_t>(startLevel) : 0;
    score = newScore;
    money = newMoney;
    componentsCollected = 0;
    playTime = newPlayTime;
    levelTime = 0.0;
    LOG_RETURN(SetUpNewLevel());
}

// The flag is only ever set here. BeginNewGame is the only place that clears it.
void GameControl::NoteCheats()
{
    if (General::general != nullptr && General::general->anyCheatActive)
        cheated = true;
}

// For example, a campaign that ends Lost may enter, and a timed level that finishes with 0 planes
// available may not. Any game type other than the four named here never enters.
bool GameControl::ResultMayEnter(uint32_t gameType, GameEnding ending, bool cheatUsed, uint32_t planesAvailable)
{
    if (cheatUsed || ending == GameEnding::LevelRestarted)
        return false;
    if (gameType == General::kCampaign || gameType == General::kSurvival)
        return true;
    if (gameType == General::kTimedScore || gameType == General::kTimedLevel)
        return ending == GameEnding::LevelFinished && planesAvailable != 0;
    return false;
}

// Without General, the game counts as a campaign, and a cheat is judged by `cheated` alone.
bool GameControl::MayEnterTopAces(GameEnding ending, uint32_t planesAvailable) const
{
    const General* settings = General::general;
    const bool cheatUsed = cheated || (settings != nullptr && settings->anyCheatActive);
    return ResultMayEnter(settings != nullptr ? settings->gameType : General::kCampaign, ending, cheatUsed,
                          planesAvailable);
}

// The level index is clamped before the level count is checked. With 3 levels, a currentLevel of 5
// becomes 2, and a negative one becomes 0.
bool GameControl::SetUpNewLevel()
{
    LOG_FUNCTION();
    // The record pointer is cleared first so that any failure below leaves it null.
    levelProperties = nullptr;
    GameLevelProgressionResource* progression = Progression();
    const uint32_t levels = progression != nullptr ? progression->numberLevels : 0;
    if (currentLevel < 0)
        currentLevel = 0;
    else if (levels > 0 && static_cast<uint32_t>(currentLevel) >= levels)
        currentLevel = static_cast<int32_t>(levels) - 1;
    componentsCollected = 0;
    LOG_VALUE("Setting up level %d.", currentLevel);
    // A progression without levels has no entry to use.
    if (levels == 0 || levels > GameLevelProgressionResource::kMaximumLevels) {
        LOG_MESSAGE("The scenario has no game levels.");
        return LOG_FAILURE(false);
    }

    // The index is within 0 to levels - 1 here, and levels is at most kMaximumLevels, so the entry
    // lies inside the array.
    const GameLevelProgressionEntry& entry = progression->levels[currentLevel];
    levelResourceID = entry.levelID;
    levelResourceIndex = entry.levelIndex;
    // The entry's name is used as the lookup key. When there is no localizer or no translation,
    // the stored name itself is used.
    char localized[256] = {};
    if (MStringLocalizer::stringLocalizer != nullptr
        && MStringLocalizer::stringLocalizer->CopyLocalizedString(entry.name, localized, sizeof(localized)))
        levelName = localized;
    else
        levelName = entry.name;

    // The record's presence is checked before gameLevel is reinitialised, so a missing level
    // leaves the previous level's state untouched.
    if (gameLevelManager == nullptr || gameLevelManager->GetResource(levelResourceIndex) == nullptr) {
        LOG_VALUE("Could not get game level with resource index %d.", levelResourceIndex);
        return LOG_FAILURE(false);
    }
    (void)gameLevel.Initialize();
    levelProperties = gameLevelManager->GetGameLevel(levelResourceIndex);
    if (levelProperties == nullptr) {
        LOG_VALUE("Could not get resource data for level %d.", currentLevel);
        return LOG_FAILURE(false);
    }
    (void)gameLevel.InitializeGameLevel(levelProperties);
    // The time of the level just left is added to the total. BeginNewGame zeroes levelTime
    // beforehand, so nothing is added there.
    playTime += levelTime;
    levelTime = 0.0;
    // Time goodies from the previous level are dropped, because the allowance starts again from
    // the level's own bonus time.
    levelTimeAllowed = gameLevel.timeBonusTime;
    timeAllowed = levelTimeAllowed;
    // Unsigned to double: a level requiring no component gives an infinite step, which no reader uses because the
    // bar is then full.
    componentFraction = gameLevel.componentsRequired != 0 ? 1.0 / static_cast<double>(gameLevel.componentsRequired)
                                                          : std::numeric_limits<double>::infinity();
    if (general != nullptr)
        general->levelPhase = 1;
    LOG_VALUE("Initialized level %d.", currentLevel);
    LOG_RETURN(true);
}

// The arithmetic is signed 64-bit, so a count of 0 gives a limit of -1 and returns false without
// wrapping. With 3 levels, level 1 moves to 2, and level 2 stops. The result stays true even if
// SetUpNewLevel fails.
bool GameControl::BeginNextLevel()
{
    LOG_FUNCTION();
    const int64_t levels = GetNumberLevels();
    if (static_cast<int64_t>(currentLevel) >= levels - 1)
        return LOG_FAILURE(false);
    ++currentLevel;
    (void)SetUpNewLevel();
    LOG_RETURN(true);
}

void GameControl::EndCurrentGame()
{
    Billboard::billboard->Stop();
    inGame = false;
    gameOver = true;
    // The level's time joins the play time once: whoever reads the total after the end adds nothing more.
    playTime += levelTime;
    levelTime = 0.0;
}

// A levelIndex past the end is clamped to the last level: 10 with 4 levels reads level 3. The
// returned pointers point into the progression and the map record, so they are valid only while
// those stay loaded.
bool GameControl::GetLevelInformation(uint32_t levelIndex, char** outLevelName, char** mapName, char** mapDescription,
                                      char** mapLocation, char** mapAuthor)
{
    LOG_FUNCTION();
    GameLevelProgressionResource* progression = Progression();
    const uint32_t levels = progression != nullptr ? progression->numberLevels : 0;
    if (levels == 0 || levels > GameLevelProgressionResource::kMaximumLevels) {
        LOG_MESSAGE("The scenario has no game levels.");
        return LOG_FAILURE(false);
    }
    if (levelIndex >= levels)
        levelIndex = levels - 1;
    GameLevelProgressionEntry& entry = progression->levels[levelIndex];
    // This is the stored, unlocalised name, unlike the one SetUpNewLevel keeps.
    if (outLevelName != nullptr)
        *outLevelName = entry.name;

    const uint32_t recordIndex = entry.levelIndex;
    if (gameLevelManager == nullptr || gameLevelManager->GetResource(recordIndex) == nullptr) {
        LOG_VALUE("Could not get game level with resource index %d.", recordIndex);
        return LOG_FAILURE(false);
    }
    const GameLevelPropertiesResource* level = gameLevelManager->GetGameLevel(recordIndex);
    if (level == nullptr) {
        LOG_VALUE("Could not get resource data for level %d.", recordIndex);
        return LOG_FAILURE(false);
    }

    // The level names its map by resource ID. The ID is turned into an index in the connections'
    // map store, and that index is used to fetch the record.
    const uint32_t mapID = level->mapID;
    uint32_t mapIndex = 0;
    if (!ScenarioConnections::FindRecord(ScenarioConnections::Store::Maps, mapID, &mapIndex)) {
        LOG_VALUE("Could not get map with resource ID %d.", mapID);
        return LOG_FAILURE(false);
    }
    MResource* map = ScenarioConnections::GetRecord(ScenarioConnections::Store::Maps, mapIndex);
    if (map == nullptr) {
        LOG_VALUE("Could not get background m ap with resource index %d.", mapIndex);
        return LOG_FAILURE(false);
    }
    uint8_t* data = map->GetResourceDataPointer();
    // The texts are handed out as C strings: the record must hold all four, and each ends within its field.
    if (data == nullptr || map->GetResourceLength() < kMapTextsEnd) {
        LOG_VALUE("Could not get resource data for map %d.", mapID);
        return LOG_FAILURE(false);
    }
    char** outputs[4] = {mapName, mapDescription, mapLocation, mapAuthor};
    for (uint32_t text = 0; text < 4; ++text) {
        char* field = reinterpret_cast<char*>(data + kMapTextOffsets[text]);
        // The terminator is written into the stored record itself, in the last byte of each
        // 256-byte field.
        field[kMapTextSize - 1] = 0;
        if (outputs[text] != nullptr)
            *outputs[text] = field;
    }
    LOG_RETURN(true);
}
