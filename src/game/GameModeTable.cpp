// The modes with a screen, their dialogs, and the installed screen operations.
#include "game/GameModeTable.h"

#include "game/GameLoop.h"

#include "foundation/Logger.h"

// One row per mode that has a screen, in mode order from 1 to 23 with the help mode (26) last.
// Each row's start and frame stay null until SetScreen fills them.
GameModeTable::Screen GameModeTable::screens[kScreenCount] = {
    {kMainMode, "main", 10000, nullptr, nullptr},
    {kLoadingMode, "scenario loading", 11000, nullptr, nullptr},
    {kBriefingMode, "briefing", 12000, nullptr, nullptr},
    {kPlayMode, "play", 13000, nullptr, nullptr},
    {kShipSelectMode, "ship selection", 14000, nullptr, nullptr},
    {kPreferencesMode, "preferences", 15001, nullptr, nullptr},
    {kAudioMode, "audio settings", 16001, nullptr, nullptr},
    {kPilotsMode, "pilots", 17000, nullptr, nullptr},
    {kKeyboardSetsMode, "keyboard control sets", 18000, nullptr, nullptr},
    {kKeyboardEditSetMode, "keyboard control set editing", 19000, nullptr, nullptr},
    {kDeviceSetsMode, "device control sets", 20000, nullptr, nullptr},
    {kDeviceEditSetMode, "device control set editing", 21000, nullptr, nullptr},
    {kWinMode, "win", 22000, nullptr, nullptr},
    {kPausedMode, "paused", 23000, nullptr, nullptr},
    {kScoresMode, "scores", 24000, nullptr, nullptr},
    {kNameEntryMode, "name entry", 25001, nullptr, nullptr},
    {kMovieMode, "movie", 26000, nullptr, nullptr},
    {kCreditsMode, "credits", 27000, nullptr, nullptr},
    {kLevelSelectMode, "level selection", 28000, nullptr, nullptr},
    {kScenarioSelectMode, "scenario selection", 29000, nullptr, nullptr},
    {kLoadGameMode, "load game", 30000, nullptr, nullptr},
    {kSaveGameMode, "save game", 31000, nullptr, nullptr},
    {kCheatMode, "cheat", 32000, nullptr, nullptr},
    {kHelpMode, "help", 8000, nullptr, nullptr},
};

GameModeTable::MovieSetUp GameModeTable::movieSetUp = nullptr;
GameModeTable::NextStageSetUp GameModeTable::nextStageSetUp = nullptr;

// Linear search over all 24 rows that returns the first row whose mode matches. Any mode not
// listed gets null, e.g. 0, 24, 25, 27, 28 or 40.
const GameModeTable::Screen* GameModeTable::Find(GameMode mode)
{
    for (const Screen& screen : screens) {
        if (screen.mode == mode)
            return &screen;
    }
    return nullptr;
}

// An index past the table falls back to row 0, the main screen. For example, Row(24) returns the
// main row rather than reading past the array.
const GameModeTable::Screen& GameModeTable::Row(uint32_t index)
{
    return screens[index < kScreenCount ? index : 0];
}

// Find hands back a pointer into the writable static array, so casting away const writes the row
// itself. Both operations are replaced together, and passing null clears them.
bool GameModeTable::SetScreen(GameMode mode, ScreenFunction start, ScreenFunction frame)
{
    Screen* screen = const_cast<Screen*>(Find(mode));
    if (screen == nullptr)
        return false;
    screen->start = start;
    screen->frame = frame;
    return true;
}

// The movie and next-stage set-ups are reset too, so afterwards every movie is passed over and the
// next stage falls back to the main screen.
void GameModeTable::ClearScreens()
{
    for (Screen& screen : screens) {
        screen.start = nullptr;
        screen.frame = nullptr;
    }
    movieSetUp = nullptr;
    nextStageSetUp = nullptr;
}

// The array is a function-local static, so the returned span stays valid for the whole run.
std::span<const HookSlot> GameModeTable::HookList()
{
    static constexpr HookSlot list[] = {
        KESTROVA_STATIC_HOOK(GameModeTable, movieSetUp),
        KESTROVA_STATIC_HOOK(GameModeTable, nextStageSetUp),
    };
    return list;
}

bool GameModeTable::MovieScreenSetUp(const char* movieName, GameMode afterMovie)
{
    // A null movie name is logged as an empty string. No state changes before returning false.
    if (movieSetUp == nullptr) {
        LOG_TEXT("There is no movie screen yet, so the movie \"%s\" is passed over.", movieName != nullptr ? movieName : "");
        return false;
    }
    return movieSetUp(movieName, afterMovie);
}

void GameModeTable::SetUpNextGameStage(int64_t startLevel)
{
    // Without an installed set-up, comingMode is set straight to the main screen and startLevel is
    // ignored.
    if (nextStageSetUp == nullptr) {
        LOG_MESSAGE("There is no game stage set-up yet, so the main screen comes next.");
        comingMode = kMainMode;
        return;
    }
    nextStageSetUp(startLevel);
}
