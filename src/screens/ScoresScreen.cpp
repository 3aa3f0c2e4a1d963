// The scores screen.
#include "screens/ScoresScreen.h"

#include "screens/MenuScreen.h"
#include "shell/Thumbnail.h"
#include "shell/ThumbnailManager.h"

#include "audio/Music.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "interface/FlyingTextList.h"
#include "interface/Interface.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/Scenario.h"
#include "shell/ScenarioLoading.h"
#include "shell/ScoreTableManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int16_t kDoneControl = 0;
constexpr int16_t kNextFileControl = 4;
constexpr int16_t kPreviousTypeControl = 5;
constexpr int16_t kNextTypeControl = 7;
constexpr int16_t kPreviousDifficultyControl = 8;
constexpr int16_t kNextDifficultyControl = 10;
constexpr int16_t kTitleControl = 14;
constexpr int16_t kTableControl = 15;
constexpr uint32_t kPictureFrameID = 53053;
constexpr double kMediumFontHeight = 18.0;
// X offsets of the six columns from the table's left edge, filled into infoScoreTextX by Start.
constexpr double kColumnOffsets[kScoreColumns] = {20, 150, 300, 400, 500, 650};
// Row n starts fading in kRowDelay × n seconds after the table is refilled; for example, row 9
// starts 0.225 s late.
constexpr double kRowDelay = 0.025;
constexpr double kRowFadeTime = 0.75;
// Photograph id of a place that has no picture.
constexpr uint32_t kNoPicture = 99999999;

// The scenario file whose tables are shown; empty when there is none.
char scenarioFileName[256] = {};
uint32_t currentGameType = 0;
uint32_t currentGameDifficulty = 0;
// Looked up again by each ScoresScreenGetInfo; null when the manager has no table for the file,
// type and difficulty.
ScoreTablePropertiesResource* currentScoreTable = nullptr;
// Indexed [column][row]: rank, pilot, points, rate or time, level and date.
char infoText[kScoreColumns][kScoreRows][256];
double infoScoreTextX[kScoreColumns];
double infoScoreTextY[kScoreRows];
int32_t infoTextX = 0;
int32_t infoTextY = 0;
int32_t infoTextLeading = 0;
// fadedIn latches once a row's fade reaches 0. fadeStartTime is restarted by each refill.
bool fadedIn[kScoreRows];
double fadeStartTime[kScoreRows];
// The row the picture was loaded for, -1 when no row is hovered; a change triggers ShowPictureOf.
int32_t lastScoreOverIndex = -1;
bool displayThumbnail = false;
Thumbnail scoreThumbnail;
SpriteImage* pictureFrameImage = nullptr;
// The fade of row 0 in the last frame: the picture fades with the table's top row.
double firstRowFade = 1.0;

double Now()
{
    // Falls back to 0 when there is no video timer.
    return VideoTimer::videoTimer != nullptr ? VideoTimer::videoTimer->gameTime : 0.0;
}

void CopyName(const char* name)
{
    std::snprintf(scenarioFileName, sizeof(scenarioFileName), "%s", name != nullptr ? name : "");
}

// row must be below kScoreRows. The picture stays hidden unless the place has a photograph that
// the thumbnail store holds and that loads.
void ShowPictureOf(int32_t row)
{
    displayThumbnail = false;
    ThumbnailManager* thumbnails = ThumbnailManager::thumbnailManager;
    if (currentScoreTable == nullptr || thumbnails == nullptr || row < 0)
        return;
    const uint32_t id = currentScoreTable->places[row].photographID;
    if (id == kNoPicture || !thumbnails->ResourceExists(id))
        return;
    displayThumbnail = scoreThumbnail.InitializeFromResource(thumbnails->GetResourceFromResourceID(id));
}

// The row's fade: invisible until its start, then fading in.
double RowFade(int32_t row, double now)
{
    if (fadedIn[row])
        return 0.0;
    double fade = 1.0 - (now - fadeStartTime[row]) / kRowFadeTime;
    if (fade < 0.0) {
        fadedIn[row] = true;
        fade = 0.0;
    }
    return std::min(fade, 1.0);
}

// Fades advance for every row even without a table or renderer, so firstRowFade stays current.
void DrawRows(int32_t over, double now)
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    const double leading = infoTextLeading;
    for (int32_t row = kScoreRows - 1; row >= 0; --row) {
        const double fade = RowFade(row, now);
        if (row == 0)
            firstRowFade = fade;
        if (currentScoreTable == nullptr || renderer == nullptr || !renderer->IsInitialized())
            continue;
        // Rows spread away from the hovered one, while row 0 and the last row keep their places.
        // With over 4 and leading 30, row 2 moves up by 0.75 × 30 × 2 / 4 = 11.25. The row just
        // below the hovered one moves down the most.
        double offset = 0.0;
        if (over >= 0 && row < over)
            offset = 0.75 * leading * row / over;
        else if (over >= 0 && row > over)
            offset = -0.75 * leading * (kScoreRows - 1 - row) / (kScoreRows - 1 - over);
        const bool enlarged = row == over;
        // The hovered row is drawn bold in (0.5, 1, 1); the others in (0.5, 0.5, 0.5).
        const double grey = enlarged ? 1.0 : 0.5;
        for (int32_t column = 0; column < kScoreColumns; ++column)
            renderer->DrawTextString(infoText[column][row], enlarged ? kBoldFont : kMediumFont,
                infoScoreTextX[column], infoScoreTextY[row] + offset, kScreenCoordinates, kJustifyCenter,
                0.5, grey, grey, fade, 1.0);
    }
}

void DrawPicture(int32_t over)
{
    if (!displayThumbnail || over < 0)
        return;
    const double f0 = firstRowFade;
    const double x = gameAreaWidth / 2.0;
    const double frameHeight = pictureFrameImage != nullptr ? pictureFrameImage->sheetHeight : 0.0;
    // For a hovered row above 9 the picture sits one frame height above it, otherwise one frame
    // height below. Frame, shadow and photograph all fade with row 0.
    const double y = infoScoreTextY[over] + (over > 9 ? frameHeight : -frameHeight);
    if (pictureFrameImage != nullptr) {
        pictureFrameImage->Draw(x, y, 0.0, 1.7, PlayFieldTransform::Shadow, (1.0 - f0) * 0.5);
        pictureFrameImage->Draw(x, y, 0.0, 1.5, PlayFieldTransform::FadeOut, f0);
    }
    scoreThumbnail.Draw(x, y, 128.0, 128.0, f0);
}

void PageGameType(int32_t step)
{
    // The count is added before the step so that the unsigned value cannot wrap. For example, type
    // 0 with step -1 gives count - 1. The table is then refilled.
    currentGameType = (currentGameType + ScoreTableManager::kGameTypeCount + step) % ScoreTableManager::kGameTypeCount;
    ScoresScreenGetInfo();
}

void PageDifficulty(int32_t step)
{
    currentGameDifficulty = (currentGameDifficulty + ScoreTableManager::kDifficultyCount + step)
        % ScoreTableManager::kDifficultyCount;
    ScoresScreenGetInfo();
}

// With a table the title names the scenario and the difficulty, and the game type too unless the
// type is 0. Without one it shows the file name, or a localized "No top aces available.".
void SetTitle(const General* general)
{
    char title[1024];
    if (currentScoreTable != nullptr && general != nullptr) {
        const char* scenario = currentScoreTable->scenarioName;
        const char* difficulty = general->difficultyNames[currentGameDifficulty % General::kDifficultyCount];
        if (currentGameType != 0)
            std::snprintf(title, sizeof(title), "%s  - %s: %s  - %s: %s", scenario, general->gameTypeLabel,
                general->gameTypeNames[currentGameType % General::kGameTypeCount], general->difficultyLabel,
                difficulty);
        else
            std::snprintf(title, sizeof(title), "%s  - %s: %s", scenario, general->difficultyLabel, difficulty);
    } else if (scenarioFileName[0] != 0) {
        std::snprintf(title, sizeof(title), "%s", scenarioFileName);
    } else {
        CopyScreenText("No top aces available.", title, sizeof(title));
    }
    // The title control holds at most 255 characters: a longer title is cut rather than lost.
    title[255] = 0;
    SetEditItemText(kTitleControl, title);
}

} // namespace

// Timed-score games show points per second, for example 300 points in 20.0 s gives "15.0 pts/sec".
// A zero or negative time gives "-". Other game types leave an empty string when size allows.
void FormatScoreResult(char* out, uint32_t size, uint32_t gameType, uint32_t score, float time)
{
    if (gameType == General::kTimedScore) {
        if (time > 0.0f)
            std::snprintf(out, size, "%0.1f pts/sec", static_cast<double>(static_cast<float>(score) / time));
        else
            std::snprintf(out, size, "-");
    } else if (gameType == General::kTimedLevel) {
        std::snprintf(out, size, "%0.1f sec", static_cast<double>(time));
    } else if (size > 0) {
        out[0] = 0;
    }
}

// Each row owns a band of half a leading on each side of its baseline, in the same upward y as
// rowY. Where bands overlap, the later row wins. The result is -1 when the pointer is outside
// every band.
int32_t ScoreRowAt(double y, const double rowY[kScoreRows], double leading)
{
    int32_t found = -1;
    for (int32_t row = 0; row < kScoreRows; ++row) {
        if (rowY[row] - leading / 2.0 <= y && y <= rowY[row] + leading / 2.0)
            found = row;
    }
    return found;
}

void ScoresScreenGetInfo()
{
    LOG_FUNCTION();
    ScoreTableManager* scores = ScoreTableManager::scoreTableManager;
    const General* general = General::general;
    currentScoreTable = nullptr;
    if (scenarioFileName[0] != 0 && scores != nullptr) {
        const char* loadedName = scenarioLoaded && Scenario::scenario != nullptr ? Scenario::scenario->name.Data() : "";
        currentScoreTable = scores->GetScoreTableResource(scenarioFileName, loadedName, currentGameType,
            currentGameDifficulty);
    }
    SetTitle(general);
    // The next-file button shows only when more than one scenario file has tables.
    const bool severalFiles = scores != nullptr && scores->GetNumberScenarioFileNames() > 1;
    SetDialogControlActive(kNextFileControl, severalFiles);
    SetDialogControlVisible(kNextFileControl, severalFiles);
    FlyingTextList* texts = FlyingTextList::flyingTextList;
    if (texts != nullptr) {
        // Flying texts still on screen fade out when the table changes.
        for (FlyingText* text = texts->GetFirstActiveObject(); text != nullptr; text = texts->GetNextActiveObject())
            text->StartFadingOut();
    }
    const double now = Now();
    // Every row is cleared and its fade restarted even without a table, so an empty page fades
    // like a full one.
    for (int32_t row = 0; row < kScoreRows; ++row) {
        for (int32_t column = 0; column < kScoreColumns; ++column)
            infoText[column][row][0] = 0;
        fadedIn[row] = false;
        fadeStartTime[row] = now + kRowDelay * row;
        if (currentScoreTable == nullptr)
            continue;
        const ScoreTablePlace& place = currentScoreTable->places[row];
        std::snprintf(infoText[0][row], sizeof(infoText[0][row]), "%d", row + 1);
        // The pilot name field may lack a terminator, so its length is bounded by strnlen.
        std::snprintf(infoText[1][row], sizeof(infoText[1][row]), "%.*s",
            static_cast<int>(strnlen(place.pilotName, sizeof(place.pilotName))), place.pilotName);
        std::snprintf(infoText[2][row], sizeof(infoText[2][row]), "%u points", place.score);
        FormatScoreResult(infoText[3][row], sizeof(infoText[3][row]), currentGameType, place.score, place.playTime);
        std::snprintf(infoText[4][row], sizeof(infoText[4][row]), "Level %u", place.levelIndex + 1);
        std::snprintf(infoText[5][row], sizeof(infoText[5][row]), "%04d.%02d.%02d %02d:%02d:%02d", place.date.year,
            place.date.month, place.date.day, place.date.hour, place.date.minute, place.date.second);
    }
    // Forgetting the hovered row makes the next frame load the picture from the new table.
    lastScoreOverIndex = -1;
    displayThumbnail = false;
    LOG_EXIT();
}

void ScoresScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    ScoreTableManager* scores = ScoreTableManager::scoreTableManager;
    if (scores != nullptr)
        scores->IdentifyScenarios();
    StartMenuBackground(kBackgroundTurningShapes, 0);
    ControlRectangle table;
    GetDialogControlRectangle(kTableControl, &table);
    // Text y grows upward here. Row 0's baseline sits one font height below the table's top, and
    // leading is the table height divided by kScoreRows. For example, with top 600 the baseline of
    // row 0 is at 582.
    infoTextX = static_cast<int32_t>(table.left);
    infoTextY = static_cast<int32_t>(table.top - kMediumFontHeight);
    infoTextLeading = static_cast<int32_t>((table.top - table.bottom) / kScoreRows);
    for (int32_t row = 0; row < kScoreRows; ++row)
        infoScoreTextY[row] = infoTextY - row * infoTextLeading;
    for (int32_t column = 0; column < kScoreColumns; ++column)
        infoScoreTextX[column] = infoTextX + kColumnOffsets[column];
    SetDefaultOkayButton(kDoneControl);
    // The file shown first is the loaded scenario's, else the manager's first file, else none.
    if (scenarioLoaded && Scenario::scenario != nullptr)
        CopyName(Scenario::scenario->fileName.Data());
    else if (scores != nullptr && scores->GetNumberScenarioFileNames() > 0)
        CopyName(scores->GetFirstScenarioFileName(kDefaultScenarioFileName));
    else
        CopyName("");
    const General* general = General::general;
    // Type and difficulty start from General, wrapped into the manager's ranges.
    currentGameType = general != nullptr ? general->gameType % ScoreTableManager::kGameTypeCount : 0;
    currentGameDifficulty = general != nullptr ? general->difficulty % ScoreTableManager::kDifficultyCount : 0;
    FlyingTextList* texts = FlyingTextList::flyingTextList;
    if (texts != nullptr) {
        texts->ClearFlyingTexts();
        texts->Update();
    }
    (void)scoreThumbnail.Initialize();
    lastScoreOverIndex = -1;
    displayThumbnail = false;
    // Fetched once and kept across later visits.
    if (pictureFrameImage == nullptr && SpriteManager::spriteManager != nullptr)
        pictureFrameImage = SpriteManager::spriteManager->GetSpriteFromResourceID(kPictureFrameID);
    ScoresScreenGetInfo();
    LOG_EXIT();
}

void ScoresScreen()
{
    BeginMenuScreenFrame();
    const double now = Now();
    // The pointer's y is flipped by the game area height to match the upward row coordinates.
    const int32_t over = ScoreRowAt(static_cast<double>(gameAreaHeight) - mouseY, infoScoreTextY, infoTextLeading);
    if (over < 0) {
        lastScoreOverIndex = -1;
        displayThumbnail = false;
    } else if (over != lastScoreOverIndex) {
        lastScoreOverIndex = over;
        ShowPictureOf(over);
    }
    DrawRows(over, now);
    DrawPicture(over);
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    if (HandleMenuScreenLeaving()) {
        switch (activated) {
        case kDoneControl:
            // Music is restarted in the interface category only when something other than category
            // 0 is playing.
            if (Music::music != nullptr && Music::music->GetCurrentCategory() != 0)
                Music::music->FadeOutAndRestart(MusicSongCategory::Interface);
            LeaveMenuScreen(kMainMode);
            break;
        case kNextFileControl:
            // Moves to the file after the current one; the tables are refilled even without a
            // manager.
            if (ScoreTableManager::scoreTableManager != nullptr)
                CopyName(ScoreTableManager::scoreTableManager->GetNextScenarioFileName(scenarioFileName));
            ScoresScreenGetInfo();
            break;
        case kPreviousTypeControl:
            PageGameType(-1);
            break;
        case kNextTypeControl:
            PageGameType(1);
            break;
        case kPreviousDifficultyControl:
            PageDifficulty(-1);
            break;
        case kNextDifficultyControl:
            PageDifficulty(1);
            break;
        default:
            break;
        }
    }
    FlyingTextList* texts = FlyingTextList::flyingTextList;
    if (texts != nullptr && texts->IsFlyingTextListInitialized()) {
        texts->Update();
        texts->DrawFlyingTexts();
    }
    EndMenuScreenFrame();
}

void ScoresScreenEnd()
{
}

// A snapshot of the screen state for tests.
ScoresScreenView GetScoresScreenView()
{
    return {scenarioFileName, currentGameType, currentGameDifficulty, currentScoreTable != nullptr,
        lastScoreOverIndex, displayThumbnail};
}

const char* GetScoresScreenText(int32_t row, int32_t column)
{
    // Out-of-range cells read as an empty string rather than indexing outside the table.
    if (row < 0 || row >= kScoreRows || column < 0 || column >= kScoreColumns)
        return "";
    return infoText[column][row];
}

double GetScoresScreenRowY(int32_t row)
{
    return row >= 0 && row < kScoreRows ? infoScoreTextY[row] : 0.0;
}
