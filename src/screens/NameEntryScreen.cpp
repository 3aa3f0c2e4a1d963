// The name entry screen.
#include "screens/NameEntryScreen.h"

#include "screens/MenuScreen.h"
#include "shell/Thumbnail.h"
#include "shell/UserInfo.h"

#include "audio/Music.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MString.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/ScoreTableManager.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int16_t kOkayControl = 0;
constexpr int16_t kCancelControl = 1;
constexpr int16_t kNameControl = 6;
constexpr int16_t kScoreControl = 8;
constexpr int16_t kLevelControl = 10;
constexpr int16_t kTimeControl = 12;
constexpr int16_t kPictureAreaControl = 13;
constexpr int16_t kTakePictureControl = 14;
constexpr uint32_t kPictureFrameID = 53053;
constexpr int32_t kLastPicturePlace = 4;
constexpr uint32_t kPictureSize = 128;

bool namePreviouslyEntered = false;
char lastNameUsed[256] = {};
int32_t pilotRank = static_cast<int32_t>(ScoreTableManager::kNotRanked);
bool pilotPictureAllowed = false;
Thumbnail pilotThumbnail;
bool pilotThumbnailAvailable = false;
char pilotName[256] = {};
double pilotPictureAreaX = 0.0;
double pilotPictureAreaY = 0.0;
double pilotPictureAreaWidth = 0.0;
double pilotPictureTextOffset = 0.0;
SpriteImage* pilotPictureFrameImage = nullptr;
char imFeelingString[256] = {};
bool takePictureNow = false;
bool pictureTakenAlready = false;
// No camera is built into the program yet: the screen always takes the path without one.
bool cameraRuns = false;

uint32_t Score()
{
    return GameControl::gameControl != nullptr ? GameControl::gameControl->score : 0;
}

uint32_t LevelIndex()
{
    return GameControl::gameControl != nullptr ? static_cast<uint32_t>(std::max(GameControl::gameControl->currentLevel, 0))
                                               : 0;
}

// The finished levels' time and the current level's.
float PlayTime()
{
    const GameControl* control = GameControl::gameControl;
    return control != nullptr ? static_cast<float>(control->playTime + control->levelTime) : 0.0f;
}

MString CutName()
{
    MString name(GetEditItemText(kNameControl));
    name.Strip(' ', MString::kStripBoth);
    return name;
}

void DrawPlace()
{
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (renderer == nullptr || !renderer->IsInitialized())
        return;
    char place[16];
    std::snprintf(place, sizeof(place), "%d", pilotRank + 1);
    renderer->DrawTextString(place, kMegaFont, gameAreaWidth / 2.0, gameAreaHeight / 2.0, kScreenCoordinates,
        kJustifyCenter, 1.0, 1.0, 1.0, 0.9, 10.0);
}

// The photograph, once taken, framed with the pilot's name under it.
void DrawPhotograph()
{
    if (!pilotThumbnail.HasImage() || !pilotThumbnailAvailable || !pilotPictureAllowed || !pictureTakenAlready)
        return;
    if (pilotPictureFrameImage != nullptr)
        pilotPictureFrameImage->Draw(pilotPictureAreaX, pilotPictureAreaY, 0.0, 3.0);
    pilotThumbnail.Draw(pilotPictureAreaX, pilotPictureAreaY, pilotPictureAreaWidth, pilotPictureAreaWidth, 0.0);
    TextRenderer* renderer = TextRenderer::textRenderer;
    if (renderer == nullptr || !renderer->IsInitialized())
        return;
    const double y = pilotPictureAreaY + pilotPictureTextOffset;
    for (int32_t dx = -1; dx <= 1; ++dx) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0)
                renderer->DrawTextString(pilotName, kMicroFont, pilotPictureAreaX + dx, y + dy, kScreenCoordinates,
                    kJustifyCenter, 0.25, 0.25, 0.25, 0.25, 1.0);
        }
    }
    renderer->DrawTextString(pilotName, kMicroFont, pilotPictureAreaX, y, kScreenCoordinates, kJustifyCenter, 1.0,
        1.0, 1.0, 0.0, 1.0);
}

} // namespace

void NameEntryScreenStart()
{
    LOG_FUNCTION();
    if (!cameraRuns) {
        (void)InitializeDialogControls(kNameEntryNoCameraDialog);
        SetDialogControlActive(kTakePictureControl, false);
        SetDialogControlVisible(kTakePictureControl, false);
    }
    isFading = false;
    StartMenuBackground();
    const char* proposed = lastNameUsed;
    if (!namePreviouslyEntered)
        proposed = UserInfo::userInfo != nullptr ? UserInfo::userInfo->GetUserName() : "";
    SetEditItemText(kNameControl, proposed);
    SetEditItemSelection(kNameControl);
    char text[64];
    std::snprintf(text, sizeof(text), "%u", Score());
    SetEditItemText(kScoreControl, text);
    std::snprintf(text, sizeof(text), "%u", LevelIndex() + 1);
    SetEditItemText(kLevelControl, text);
    std::snprintf(text, sizeof(text), "%0.1f", static_cast<double>(PlayTime()));
    SetEditItemText(kTimeControl, text);
    if (testingNameEntryScreen) {
        SetDialogControlActive(kOkayControl, false);
    } else {
        SetDefaultOkayButton(kOkayControl);
    }
    SetDefaultCancelButton(kCancelControl);
    ScoreTableManager* scores = ScoreTableManager::scoreTableManager;
    pilotRank = testingNameEntryScreen || scores == nullptr
        ? (testingNameEntryScreen ? 0 : static_cast<int32_t>(ScoreTableManager::kNotRanked))
        : static_cast<int32_t>(scores->GetScoreRank(Score(), LevelIndex(), PlayTime()));
    pilotPictureAllowed = pilotRank <= kLastPicturePlace;
    // Without a camera there is nothing to photograph: the take-picture control stays hidden and inactive.
    if (cameraRuns)
        SetDialogControlActive(kTakePictureControl, pilotPictureAllowed);
    (void)pilotThumbnail.Initialize();
    ControlRectangle area;
    GetDialogControlRectangle(kPictureAreaControl, &area);
    pilotPictureAreaX = (area.left + area.right) / 2.0;
    pilotPictureAreaY = (area.bottom + area.top) / 2.0;
    pilotPictureAreaWidth = area.right - area.left;
    pilotPictureTextOffset = -0.5 * pilotPictureAreaWidth - 8.0;
    pilotThumbnailAvailable = false;
    if (pilotPictureFrameImage == nullptr && SpriteManager::spriteManager != nullptr)
        pilotPictureFrameImage = SpriteManager::spriteManager->GetSpriteFromResourceID(kPictureFrameID);
    (void)pilotThumbnail.InitializeEmpty(Thumbnail::kFormatRGBA, kPictureSize, kPictureSize);
    CopyScreenText("I'm feeling", imFeelingString, sizeof(imFeelingString));
    takePictureNow = false;
    pictureTakenAlready = false;
    LOG_EXIT();
}

void NameEntryScreen()
{
    BeginMenuScreenFrame();
    const MString name = CutName();
    if (name.Length() == 0)
        SetDialogControlActive(kOkayControl, false);
    else if (!testingNameEntryScreen)
        SetDialogControlActive(kOkayControl, true);
    DrawPlace();
    std::snprintf(pilotName, sizeof(pilotName), "%s", name.Data());
    DrawPhotograph();
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    if (HandleMenuScreenLeaving()) {
        if (activated == kOkayControl && !testingNameEntryScreen) {
            NameEntryScreenEnd();
            LeaveMenuScreen(kScoresMode);
        } else if (activated == kCancelControl) {
            if (Music::music != nullptr)
                Music::music->FadeOutAndRestart(MusicSongCategory::Interface);
            testingNameEntryScreen = false;
            LeaveMenuScreen(kMainMode);
        } else if (activated == kTakePictureControl && pilotPictureAllowed && !takePictureNow && !pictureTakenAlready
                   && cameraRuns) {
            takePictureNow = true;
        }
    }
    EndMenuScreenFrame();
}

void NameEntryScreenEnd()
{
    LOG_FUNCTION();
    const char* typed = GetEditItemText(kNameControl);
    ScoreTableManager* scores = ScoreTableManager::scoreTableManager;
    if (scores != nullptr)
        pilotRank = static_cast<int32_t>(scores->AddScoreToTable(typed, Score(), LevelIndex(), PlayTime(),
            pilotThumbnailAvailable ? &pilotThumbnail : nullptr));
    namePreviouslyEntered = true;
    std::snprintf(lastNameUsed, sizeof(lastNameUsed), "%s", typed);
    testingNameEntryScreen = false;
    LOG_EXIT();
}

NameEntryScreenView GetNameEntryScreenView()
{
    return {pilotRank, pilotPictureAllowed, cameraRuns, pilotThumbnailAvailable};
}
