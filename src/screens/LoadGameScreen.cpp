// The load-game screen.
#include "screens/LoadGameScreen.h"

#include "screens/MenuScreen.h"

#include "audio/Music.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "interface/Interface.h"
#include "shell/GameGlobals.h"
#include "shell/SavedGame.h"
#include "shell/SavedGameManager.h"
#include "shell/Scenario.h"
#include "shell/ScenarioLoading.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Control indices on the dialog. kLoadAnywayControl takes the place of kLoadControl only when the
// scenario's fingerprint alone differs (see CheckSelectedGame).
constexpr int16_t kLoadControl = 0;
constexpr int16_t kBackControl = 1;
constexpr int16_t kDeleteControl = 2;
constexpr int16_t kGamesListControl = 6;
constexpr int16_t kStatusIndicatorControl = 11;
constexpr int16_t kDeleteHintControl = 27;
constexpr int16_t kLoadAnywayControl = 28;
constexpr int32_t kDetailLines = 10;
constexpr int16_t kDetailControls[kDetailLines] = {12, 13, 14, 15, 16, 22, 23, 24, 25, 26};
constexpr const char* kCheatNote = "[played with special settings]";
constexpr size_t kTextSize = 256;

// The two lists are kept in step, row for row. The shown list pairs each game's name with its
// scenario name. The other holds only the name, which LoadGameScreenEnd copies into
// lastGameNameUsed.
DialogListItem loadGameSavedGamesList;
DialogListItem loadGameSavedGamesListTemp;
// The row whose game is held in currentSelectedGame, or -1 for none. Setting it back to -1 makes
// the next frame read the selected row again.
int32_t currentListItem = -1;
// True only when the save at currentListItem was read into currentSelectedGame. The details are
// checked, filled and drawn only while it holds.
bool currentGameInformationObtained = false;
SavedGame currentSelectedGame;
// The left edge and vertical centre of each detail control, taken in LoadGameScreenStart before
// any frame draws.
double gameInfoAreaX[kDetailLines];
double gameInfoAreaY[kDetailLines];
// Localized messages filled in LoadGameScreenStart. The intact and corrupt pair is later used as a
// format by FormatTwoNames.
char gameIsCorruptString[kTextSize];
char savedInformationIntactString[kTextSize];
char scenarioUnavailableString[kTextSize];
char scenarioNameMismatchString[kTextSize];
char scenarioNotPlayableString[kTextSize];
char scenarioMaybeIncompatibleString[kTextSize];
char activeString[kTextSize];
char destroyedString[kTextSize];
// Each line is written by snprintf or FormatTwoNames, which cut text at the buffer's end and
// always terminate it.
char details[kDetailLines][kTextSize * 2];
// Points either at one of the localized messages or at a literal. CheckSelectedGame sets it and
// LoadGameScreenListSetup clears it.
const char* status = "";

// A record's text field, which need not be terminated within it, against a listed text.
template <size_t Size>
bool SameText(const MString& listed, const char (&field)[Size])
{
    // strnlen stops at Size, so a field filled to its end with no terminator measures its full
    // size. For a char[4] holding "ABCD" the length is 4; for "AB" followed by a terminator it is
    // 2.
    const size_t length = strnlen(field, Size);
    // A listed text that has the field as a prefix but is longer fails on the length test.
    return static_cast<size_t>(listed.Length()) == length && std::memcmp(listed.Data(), field, length) == 0;
}

template <size_t Size>
int FieldLength(const char (&field)[Size])
{
    // Used as the precision of "%.*s", so printing stops at the field's end even when the field
    // has no terminator.
    return static_cast<int>(strnlen(field, Size));
}

void SetControl(int16_t control, bool active, bool visible)
{
    SetDialogControlActive(control, active);
    SetDialogControlVisible(control, visible);
}

// The index in the scenario list of the game's scenario file, or -1.
int32_t FindGameScenario(const SavedGame& game)
{
    // A linear search by file name. The first match wins, so if two entries share a file name the
    // lower index is returned.
    for (uint32_t entry = 0; entry < numberScenarios; ++entry) {
        if (SameText(availableScenarios[entry].fileName, game.GetRecord().scenarioFileName))
            return static_cast<int32_t>(entry);
    }
    return -1;
}

// A localized text used as a format of the game's name and the scenario's: only its first two "%s" take them
// and "%%" is a percent sign; any other directive stays as it stands, so a text from the data never drives the
// formatter itself.
void FormatTwoNames(char* out, size_t size, const char* format, const char* first, const char* second)
{
    // used counts the bytes written so far. put copies no more than the room left before the last
    // byte, so text is cut short rather than overflowing. size must be at least 1, because the
    // last byte is kept for the terminator.
    size_t used = 0;
    const auto put = [&](const char* text, size_t length) {
        const size_t room = size - 1 - used;
        const size_t count = length < room ? length : room;
        std::memcpy(out + used, text, count);
        used += count;
    };
    int32_t names = 0;
    for (const char* p = format; *p != 0; ++p) {
        // With the format "%s of %s, 50%%" and the names "Game" and "Moon", the result is "Game of
        // Moon, 50%". A third "%s" would be copied as it stands.
        if (p[0] == '%' && p[1] == 's' && names < 2) {
            const char* name = names++ == 0 ? first : second;
            put(name, std::strlen(name));
            // Steps over the 's' here, or over the second '%' below, so the loop's own increment
            // lands past the directive.
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            put("%", 1);
            ++p;
        } else {
            // A '%' followed by any other character, or by the terminator, is copied as an
            // ordinary character.
            put(p, 1);
        }
    }
    out[used] = 0;
}

void FillDetails()
{
    const SavedGamePropertiesResource& record = currentSelectedGame.GetRecord();
    const char* name = currentSelectedGame.GetName().Data();
    if (record.cheatUsed != 0)
        std::snprintf(details[0], sizeof(details[0]), "%s %s", name, kCheatNote);
    else
        std::snprintf(details[0], sizeof(details[0]), "%s", name);
    std::snprintf(details[1], sizeof(details[1]), "%.*s", FieldLength(record.scenarioName), record.scenarioName);
    std::snprintf(details[2], sizeof(details[2]), "%04d-%02d-%02d %02d:%02d", record.date.year, record.date.month,
        record.date.day, record.date.hour, record.date.minute);
    // A translation may show the game's name and the scenario's: the text is a format of both.
    char scenario[kTextSize];
    std::snprintf(scenario, sizeof(scenario), "%.*s", FieldLength(record.scenarioName), record.scenarioName);
    const char* integrity = currentSelectedGame.CompleteInitialization() ? savedInformationIntactString
                                                                         : gameIsCorruptString;
    FormatTwoNames(details[3], sizeof(details[3]), integrity, name, scenario);
    std::snprintf(details[4], sizeof(details[4]), "%s", status);
    std::snprintf(details[5], sizeof(details[5]), "%u", record.score);
    // The level the game goes on with: after the last one completed, or the stored one itself for a game kept
    // at the start of a chosen level.
    std::snprintf(details[6], sizeof(details[6]), "%u", currentSelectedGame.GetResumeLevelIndex() + 1);
    std::snprintf(details[7], sizeof(details[7]), "%.*s", FieldLength(record.pilotName), record.pilotName);
    std::snprintf(details[8], sizeof(details[8]), "%s: %u    %s: %u", activeString,
        currentSelectedGame.GetNumberAircraftActive(), destroyedString, currentSelectedGame.GetNumberAircraftLost());
    // A play time that is not finite, or is zero or negative, shows as 0:00. For example, 3725
    // seconds gives 62 minutes and 5 seconds, shown as "62:05". Fractions of a second are dropped
    // by the cast.
    const double seconds = std::isfinite(record.playTime) && record.playTime > 0.0f ? record.playTime : 0.0;
    const int64_t minutes = static_cast<int64_t>(seconds / 60.0);
    std::snprintf(details[9], sizeof(details[9]), "%lld:%02lld", static_cast<long long>(minutes),
        static_cast<long long>(seconds - 60.0 * static_cast<double>(minutes)));
}

// The loading checks: the first that fails decides the status and the load controls.
void CheckSelectedGame()
{
    // All four flags start false. When the scenario file is not listed, LoadGameScreenGetInfo
    // leaves the last three false as well.
    bool found = false;
    bool nameMatches = false;
    bool infoMatches = false;
    bool playable = false;
    LoadGameScreenGetInfo(&currentSelectedGame, &found, &nameMatches, &infoMatches, &playable);
    // This is the default state: Load shown and active, Load Anyway hidden and the indicator
    // shown. Each branch below changes only what differs from it.
    SetControl(kLoadControl, true, true);
    SetControl(kLoadAnywayControl, false, false);
    SetDialogControlVisible(kStatusIndicatorControl, true);
    // The order of the checks decides the message. A missing file, then a name mismatch, then an
    // unplayable scenario each disable Load while leaving it visible. Only a fingerprint mismatch
    // on an otherwise good scenario swaps in the Load Anyway control.
    if (!found) {
        status = scenarioUnavailableString;
        SetDialogControlActive(kLoadControl, false);
    } else if (!nameMatches) {
        status = scenarioNameMismatchString;
        SetDialogControlActive(kLoadControl, false);
    } else if (!playable) {
        status = scenarioNotPlayableString;
        SetDialogControlActive(kLoadControl, false);
    } else if (!infoMatches) {
        status = scenarioMaybeIncompatibleString;
        SetControl(kLoadAnywayControl, true, true);
        SetControl(kLoadControl, false, false);
    } else {
        // Every check passed, so there is no status text and the indicator is hidden.
        status = "";
        SetDialogControlVisible(kStatusIndicatorControl, false);
    }
}

void DrawDetails()
{
    // Drawing is skipped until a text renderer is ready. FillDetails has still filled the lines,
    // so the detail accessors still return them.
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (renderer == nullptr || !renderer->IsInitialized())
        return;
    const bool intact = currentSelectedGame.CompleteInitialization();
    for (int32_t line = 0; line < kDetailLines; ++line) {
        double red = 1.0;
        double green = 1.0;
        double blue = line < 3 ? 0.0 : 0.2;
        if (line == 3) {
            red = intact ? 0.2 : 1.0;
            green = intact ? 1.0 : 0.2;
        } else if (line == 4) {
            green = 0.2;
        }
        renderer->DrawTextString(details[line], kMediumFont, gameInfoAreaX[line], gameInfoAreaY[line],
            kScreenCoordinates, kJustifyLeft, red, green, blue, 0.0, 1.0);
    }
}

void DeleteSelectedGame()
{
    SavedGameManager* saves = SavedGameManager::savedGameManager;
    // Nothing is deleted when there is no store or no selected row.
    if (saves == nullptr || currentListItem < 0)
        return;
    // The store logs a file that cannot be written; the list shows the store as it now is.
    (void)saves->DeleteSavedGame(static_cast<uint32_t>(currentListItem));
    // The list is rebuilt whatever the deletion returned. The rebuild also resets currentListItem,
    // so the next frame reads the newly selected row.
    LoadGameScreenListSetup();
}

} // namespace

// Rebuilds both lists from the store, clears the selection state and status, then selects the last
// row.
void LoadGameScreenListSetup()
{
    LOG_FUNCTION();
    SavedGameManager* saves = SavedGameManager::savedGameManager;
    // With no store the count is 0, so the lists start empty and the loop never dereferences
    // saves.
    const int32_t count = saves != nullptr ? static_cast<int32_t>(saves->GetResourceCount()) : 0;
    (void)loadGameSavedGamesList.Initialize(count);
    (void)loadGameSavedGamesListTemp.Initialize(count);
    for (int32_t index = 0; index < count; ++index) {
        SavedGame game;
        // A save that cannot be read still gets an "Unknown Game" row. This keeps row indices
        // equal to the store indices that GetSavedGame and DeleteSavedGame use.
        if (saves->GetSavedGame(static_cast<uint32_t>(index), &game)) {
            char row[DialogListItem::kItemSize];
            const char* scenario = game.GetRecord().scenarioName;
            std::snprintf(row, sizeof(row), "%s        [%.*s]", game.GetName().Data(),
                FieldLength(game.GetRecord().scenarioName), scenario);
            loadGameSavedGamesList.AddItemText(row);
            loadGameSavedGamesListTemp.AddItemText(game.GetName().Data());
        } else {
            loadGameSavedGamesList.AddItemText("Unknown Game");
            loadGameSavedGamesListTemp.AddItemText("Unknown Game");
        }
    }
    // Load and Delete are enabled only when at least one save exists. CheckSelectedGame may later
    // disable Load for the chosen game.
    SetDialogControlActive(kLoadControl, count > 0);
    SetDialogControlActive(kDeleteControl, count > 0);
    currentListItem = -1;
    currentGameInformationObtained = false;
    status = "";
    // The last row starts selected. With an empty list the selection stays as Initialize left it.
    if (loadGameSavedGamesList.numberItems > 0)
        loadGameSavedGamesList.selection = loadGameSavedGamesList.numberItems - 1;
    SetDialogListItem(kGamesListControl, &loadGameSavedGamesList);
    LOG_EXIT();
}

// Compares the game's record with the listed scenario that has the same file name. With a null
// game or an unlisted file, all four outputs stay false.
void LoadGameScreenGetInfo(const SavedGame* game, bool* scenarioFound, bool* scenarioNameMatches,
    bool* scenarioInfoMatches, bool* scenarioPlayable)
{
    *scenarioFound = *scenarioNameMatches = *scenarioInfoMatches = *scenarioPlayable = false;
    const int32_t entry = game != nullptr ? FindGameScenario(*game) : -1;
    if (entry < 0)
        return;
    const AvailableScenario& scenario = availableScenarios[entry];
    *scenarioFound = true;
    *scenarioNameMatches = SameText(scenario.name, game->GetRecord().scenarioName);
    *scenarioInfoMatches = scenario.fingerprint == game->GetRecord().scenarioFingerprint;
    *scenarioPlayable = scenario.playable == 1;
}

void LoadGameScreenStart()
{
    LOG_FUNCTION();
    // FindAllScenarios refreshes the scenario list that FindGameScenario and LoadGameScreenEnd
    // search.
    isFading = false;
    (void)FindAllScenarios();
    StartMenuBackground(kBackgroundPlainColor, 0);
    for (int32_t line = 0; line < kDetailLines; ++line) {
        ControlRectangle area;
        GetDialogControlRectangle(kDetailControls[line], &area);
        gameInfoAreaX[line] = area.left;
        gameInfoAreaY[line] = (area.bottom + area.top) / 2.0;
    }
    // The list setup leaves currentListItem at -1, so the first frame sees a changed selection and
    // reads that save.
    LoadGameScreenListSetup();
    SetDefaultOkayButton(kLoadControl);
    SetDefaultCancelButton(kBackControl);
    SetDialogControlVisible(kStatusIndicatorControl, false);
    SetDialogControlVisible(kDeleteHintControl, false);
    SetControl(kLoadAnywayControl, false, false);
    CopyScreenText("The game information is corrupt !", gameIsCorruptString, kTextSize);
    CopyScreenText("The game information is intact.", savedInformationIntactString, kTextSize);
    CopyScreenText("This scenario file is unavailable !", scenarioUnavailableString, kTextSize);
    CopyScreenText("The scenario name does not match !", scenarioNameMismatchString, kTextSize);
    CopyScreenText("The scenario is not playable !", scenarioNotPlayableString, kTextSize);
    CopyScreenText("The scenario may be incompatible !", scenarioMaybeIncompatibleString, kTextSize);
    CopyScreenText("active", activeString, kTextSize);
    CopyScreenText("destroyed", destroyedString, kTextSize);
    LOG_EXIT();
}

// Starts the game on the selected row. It returns false when it cannot, and LoadGameScreen then
// goes back to the main screen.
bool LoadGameScreenEnd()
{
    LOG_FUNCTION();
    SavedGameManager* saves = SavedGameManager::savedGameManager;
    const int32_t row = GetDialogListSelection(kGamesListControl);
    // The save is read afresh from the store into startingSavedGame; currentSelectedGame is not
    // reused.
    if (saves == nullptr || row < 0 || !saves->GetSavedGame(static_cast<uint32_t>(row), &startingSavedGame))
        return LOG_FAILURE(false);
    // The name is taken from the names-only list, so the bracketed scenario name is left out.
    std::snprintf(lastGameNameUsed, sizeof(lastGameNameUsed), "%s", loadGameSavedGamesListTemp.GetItemText(row));
    // A save that fails full initialization is refused, even when reached through Load Anyway.
    if (!startingSavedGame.CompleteInitialization()) {
        LOG_MESSAGE("The saved game is corrupt and is not started.");
        return LOG_FAILURE(false);
    }
    const SavedGamePropertiesResource& record = startingSavedGame.GetRecord();
    // The game is loaded from its own scenario file, which must be listed.
    const int32_t entry = FindGameScenario(startingSavedGame);
    if (entry < 0) {
        LOG_MESSAGE("The saved game's scenario file is not listed.");
        return LOG_FAILURE(false);
    }
    Scenario* loaded = Scenario::scenario;
    // A scenario in memory is freed when its file or name differs from the game's, so that the
    // game's own scenario is loaded.
    if (scenarioLoaded && loaded != nullptr
        && (!SameText(loaded->fileName, record.scenarioFileName) || !SameText(loaded->name, record.scenarioName)))
        (void)DestroyScenarioData();
    // Both flags are set, and the game information cached, before the next mode is chosen.
    startFromSavedGame = true;
    startFromCachedGame = true;
    (void)saves->CacheGameInformation(&startingSavedGame);
    // With no scenario in memory, the loading screen is sent to the game's own listed entry.
    // Otherwise the next stage is set up at once. comingMode is read after either branch.
    if (!scenarioLoaded) {
        scenarioIndex = entry;
        comingMode = kLoadingMode;
    } else {
        GameModeTable::SetUpNextGameStage(0);
    }
    if (Music::music != nullptr)
        Music::music->FadeOutSong();
    const GameMode next = comingMode;
    LeaveMenuScreen(next);
    LOG_RETURN(true);
}

// Handles one frame. The save is read again only when the selection changes. The checks, details
// and drawing are repeated every frame, and then the controls are handled.
void LoadGameScreen()
{
    BeginMenuScreenFrame();
    const int32_t selection = GetDialogListSelection(kGamesListControl);
    SavedGameManager* saves = SavedGameManager::savedGameManager;
    // Reading only on a change avoids a read from the store on every frame. A failed read hides
    // the details until another row is chosen.
    if (selection != currentListItem) {
        currentListItem = selection;
        currentGameInformationObtained = saves != nullptr && selection >= 0
            && saves->GetSavedGame(static_cast<uint32_t>(selection), &currentSelectedGame);
    }
    if (currentGameInformationObtained) {
        CheckSelectedGame();
        FillDetails();
        DrawDetails();
    }
    int16_t itemOver = -1;
    const int16_t activated = UpdateDialogControls(&itemOver, nullptr);
    const bool acting = HandleMenuScreenLeaving();
    // The delete hint is shown only while the pointer is over the Delete control.
    SetDialogControlVisible(kDeleteHintControl, itemOver == kDeleteControl);
    if (acting) {
        if (activated == kLoadControl || activated == kLoadAnywayControl) {
            // Both load controls take the same path. A refused load leaves for the main screen.
            if (!LoadGameScreenEnd())
                LeaveMenuScreen(kMainMode);
        } else if (activated == kBackControl) {
            LeaveMenuScreen(kMainMode);
        } else if (activated == kDeleteControl) {
            // Deleting stays on this screen, and the list is rebuilt.
            DeleteSelectedGame();
        }
    }
    EndMenuScreenFrame();
}

const DialogListItem& GetLoadGameScreenList()
{
    return loadGameSavedGamesList;
}

bool LoadGameScreenShowsDetails()
{
    return currentGameInformationObtained;
}

const char* GetLoadGameScreenStatus()
{
    return status;
}

const char* GetLoadGameScreenDetail(int32_t line)
{
    // A line outside 0 to 9 gives an empty text instead of reading past details.
    return line >= 0 && line < kDetailLines ? details[line] : "";
}
