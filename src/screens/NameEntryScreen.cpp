// The name entry screen.
#include "screens/NameEntryScreen.h"

#include "screens/MenuScreen.h"
#include "shell/CoreImageEffects.h"
#include "shell/DigitalCamera.h"
#include "shell/Thumbnail.h"
#include "shell/UserInfo.h"

#include "audio/Music.h"
#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MString.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/HighScores.h"
#include "shell/ScoreTableManager.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Control numbers of the name entry dialog; the intensity buttons run from kFirstIntensityControl
// for four controls, 17 to 20, one for each entry of kIntensities.
constexpr int16_t kOkayControl = 0;
constexpr int16_t kCancelControl = 1;
constexpr int16_t kNameControl = 6;
constexpr int16_t kScoreControl = 8;
constexpr int16_t kLevelControl = 10;
constexpr int16_t kTimeControl = 12;
constexpr int16_t kPictureAreaControl = 13;
constexpr int16_t kTakePictureControl = 14;
constexpr int16_t kNextMoodControl = 15;
constexpr int16_t kPreviousMoodControl = 16;
constexpr int16_t kFirstIntensityControl = 17;
// Indexed by control number minus kFirstIntensityControl, so control 17 gives 0.0 and control 20
// gives 1.0.
constexpr double kIntensities[] = {0.0, 0.33, 0.67, 1.0};
// Its index is 19 - 17 = 2, so each visit starts at intensity 0.67.
constexpr int16_t kStartingIntensityControl = 19;
constexpr uint32_t kPictureFrameID = 53053;
// Ranks are zero-based, as DrawPlace shows rank + 1, so ranks 0 to 4 (places 1 to 5) may take a
// photograph.
constexpr int32_t kLastPicturePlace = 4;
constexpr uint32_t kPictureSize = 128;

// Once a result has been entered, later visits propose lastNameUsed instead of the user's name;
// ForgetNameEntered clears both.
bool namePreviouslyEntered = false;
char lastNameUsed[256] = {};
// Zero-based place of this game's result: set at start from the score table, then replaced by the
// table's answer when the result is entered.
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
// Set by the take-picture control and consumed by the next frame's UpdatePhotographAndFlash.
bool takePictureNow = false;
// Stays true for the rest of the visit, which stops the preview and refuses a second photograph.
bool pictureTakenAlready = false;
// While true the flash is drawn; pictureFlashFaded marks that it has run out, so it never starts
// again in the same visit.
bool brightnessIsFading = false;
bool pictureFlashFaded = false;
double pictureBrightness = 0.0;
// The camera started with the screen (dialog 25001); without one the screen uses dialog 25000.
bool cameraRuns = false;
// Working copy of one camera frame; the mood filter changes this copy in place and leaves the
// camera's own frame untouched.
std::vector<uint8_t> moodPicture;

// Null when no camera exists; every caller checks for that, except CopyPreview, which runs only
// after PreviewRuns has checked.
DigitalCamera* Camera()
{
    return DigitalCamera::digitalCamera;
}

void StopCamera()
{
    if (Camera() != nullptr)
        (void)Camera()->StopSequenceGrabber();
}

// The preview shows, and is copied, until the visit's photograph is taken.
bool PreviewRuns()
{
    return cameraRuns && Camera() != nullptr && Camera()->SequenceGrabberExists() && pilotPictureAllowed
        && !pictureTakenAlready;
}

// The photograph is whatever the preview last copied; the flash starts in the frame after it and fades out over
// about 0.27 s.
void UpdatePhotographAndFlash()
{
    // Frame of the take: the thumbnail already holds the preview copied last, so it just becomes
    // the photograph. The brightness is set, but with fading still off it is not drawn yet. The
    // mood and take controls go inactive because the photograph is now fixed.
    if (takePictureNow && !pictureTakenAlready) {
        pilotThumbnailAvailable = true;
        brightnessIsFading = false;
        pictureBrightness = 0.8;
        pictureFlashFaded = false;
        for (const int16_t control : {kTakePictureControl, kNextMoodControl, kPreviousMoodControl})
            SetDialogControlActive(control, false);
        takePictureNow = false;
        pictureTakenAlready = true;
    } else if (pictureTakenAlready) {
        if (brightnessIsFading && !pictureFlashFaded) {
            const VideoTimer* timer = VideoTimer::videoTimer;
            // Falls by 3.0 per second, so from 0.8 it reaches 0 after about 0.8 / 3 = 0.27 s; with
            // no timer the step is 0 and the level holds.
            pictureBrightness -= 3.0 * (timer != nullptr ? timer->GetTimeStep() : 0.0);
            if (pictureBrightness < 0.0) {
                pictureBrightness = 0.0;
                brightnessIsFading = false;
                pictureFlashFaded = true;
            }
        } else if (!brightnessIsFading && !pictureFlashFaded) {
            brightnessIsFading = true;
            pictureBrightness = 0.8;
        }
    }
}

// The camera's newest frame in the current mood becomes the photograph in waiting. The mood works on the 128 x 128
// frame itself rather than on a corner of the drawing buffer read back.
void CopyPreview()
{
    DigitalCamera* camera = Camera();
    // Assumes a camera exists, since the only caller checks PreviewRuns first.
    camera->Update();
    moodPicture.assign(camera->GetFrame(), camera->GetFrame() + DigitalCamera::kFrameBytes);
    // The mood and intensity set through the dialog are applied to the copy in place. The
    // thumbnail then takes the filtered pixels at four bytes per pixel, kSide * 4 bytes per row.
    CoreImageEffectsFilterPicture(moodPicture.data(), DigitalCamera::kSide, DigitalCamera::kSide);
    (void)pilotThumbnail.InitializeFromImageData(moodPicture.data(), Thumbnail::kFormatRGBA, DigitalCamera::kSide,
        DigitalCamera::kSide, 0, 1, 2, 3, 4, DigitalCamera::kSide * 4);
}

uint32_t Score()
{
    return GameControl::gameControl != nullptr ? GameControl::gameControl->score : 0;
}

uint32_t LevelIndex()
{
    // A negative currentLevel counts as level 0, so the level shown is never below 1.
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
    // Blanks at both ends are cut, so a name of only spaces counts as empty and keeps OK inactive.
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
    // Rank 0 is drawn as "1".
    std::snprintf(place, sizeof(place), "%d", pilotRank + 1);
    renderer->DrawTextString(place, kMegaFont, gameAreaWidth / 2.0, gameAreaHeight / 2.0, kScreenCoordinates,
        kJustifyCenter, 1.0, 1.0, 1.0, 0.9, 10.0);
}

// The live preview with the mood's name under it, or, once taken, the photograph with the pilot's name under it.
void DrawPhotograph(bool preview)
{
    // The pilot's name, copied in every frame, captions the photograph; the preview replaces it
    // with the mood caption.
    const char* caption = pilotName;
    // Room for the localized prefix plus the separator and the mood name; snprintf cuts longer
    // text short.
    char feeling[sizeof(imFeelingString) + 64];
    if (preview) {
        pilotThumbnail.Draw(pilotPictureAreaX, pilotPictureAreaY, pilotPictureAreaWidth, pilotPictureAreaWidth, 0.0);
        if (pilotPictureFrameImage != nullptr)
            pilotPictureFrameImage->Draw(pilotPictureAreaX, pilotPictureAreaY, 0.0, 3.0);
        std::snprintf(feeling, sizeof(feeling), "%s . . . %s", imFeelingString, CoreImageEffectsGetFilterMoodName());
        caption = feeling;
    } else {
        // Nothing is drawn until the visit's photograph exists for a place that allows one.
        if (!pilotThumbnail.HasImage() || !pilotThumbnailAvailable || !pilotPictureAllowed || !pictureTakenAlready)
            return;
        DrawFramedPhotograph(pilotThumbnail, pilotPictureFrameImage, 3.0, pilotPictureAreaX, pilotPictureAreaY,
            pilotPictureAreaWidth, brightnessIsFading, pictureBrightness);
    }
    DrawPhotographCaption(caption, pilotPictureAreaX, pilotPictureAreaY + pilotPictureTextOffset);
}

} // namespace

void NameEntryScreenStart()
{
    LOG_FUNCTION();
    DigitalCamera* camera = Camera();
    // The start must succeed and the grabber must exist; if either fails, the whole visit uses the
    // camera-less layout.
    cameraRuns = camera != nullptr && camera->StartSequenceGrabber() && camera->SequenceGrabberExists();
    if (cameraRuns) {
        (void)camera->ResumeSequenceGrabber();
        SetDialogControlActive(kTakePictureControl, true);
        SetDialogControlVisible(kTakePictureControl, true);
    } else {
        (void)InitializeDialogControls(kNameEntryNoCameraDialog);
        SetDialogControlActive(kTakePictureControl, false);
        SetDialogControlVisible(kTakePictureControl, false);
    }
    isFading = false;
    StartMenuBackground();
    const char* proposed = lastNameUsed;
    // The first visit proposes the user's name and later visits the last name entered; with no
    // user info the field starts empty.
    if (!namePreviouslyEntered)
        proposed = UserInfo::userInfo != nullptr ? UserInfo::userInfo->GetUserName() : "";
    SetEditItemText(kNameControl, proposed);
    SetEditItemSelection(kNameControl);
    char text[64];
    std::snprintf(text, sizeof(text), "%u", Score());
    SetEditItemText(kScoreControl, text);
    // The level is shown one-based.
    std::snprintf(text, sizeof(text), "%u", LevelIndex() + 1);
    SetEditItemText(kLevelControl, text);
    // One decimal: 125.46 s shows as "125.5".
    std::snprintf(text, sizeof(text), "%0.1f", static_cast<double>(PlayTime()));
    SetEditItemText(kTimeControl, text);
    // In test mode OK is never activated, so a test result cannot be entered.
    if (testingNameEntryScreen) {
        SetDialogControlActive(kOkayControl, false);
    } else {
        SetDefaultOkayButton(kOkayControl);
    }
    SetDefaultCancelButton(kCancelControl);
    ScoreTableManager* scores = ScoreTableManager::scoreTableManager;
    // Test mode takes rank 0 (place 1); without a score table the result is not ranked; otherwise
    // the table ranks score, level and time together.
    pilotRank = testingNameEntryScreen || scores == nullptr
        ? (testingNameEntryScreen ? 0 : static_cast<int32_t>(ScoreTableManager::kNotRanked))
        : static_cast<int32_t>(scores->GetScoreRank(Score(), LevelIndex(), PlayTime()));
    // For example, rank 4 (place 5) allows a picture and rank 5 does not.
    pilotPictureAllowed = pilotRank <= kLastPicturePlace;
    // Without a camera there is nothing to photograph: the take-picture control stays hidden and inactive.
    if (cameraRuns)
        SetDialogControlActive(kTakePictureControl, pilotPictureAllowed);
    (void)pilotThumbnail.Initialize();
    // The picture's centre and width come from the picture area control; the caption sits half a
    // width plus 8 below the centre, under the picture.
    ControlRectangle area;
    GetDialogControlRectangle(kPictureAreaControl, &area);
    pilotPictureAreaX = (area.left + area.right) / 2.0;
    pilotPictureAreaY = (area.bottom + area.top) / 2.0;
    pilotPictureAreaWidth = area.right - area.left;
    pilotPictureTextOffset = -0.5 * pilotPictureAreaWidth - 8.0;
    pilotThumbnailAvailable = false;
    // The frame sprite is fetched once and then kept for later visits.
    if (pilotPictureFrameImage == nullptr && SpriteManager::spriteManager != nullptr)
        pilotPictureFrameImage = SpriteManager::spriteManager->GetSpriteFromResourceID(kPictureFrameID);
    (void)pilotThumbnail.InitializeEmpty(Thumbnail::kFormatRGBA, kPictureSize, kPictureSize);
    // The intensity starts at 2/3 on every visit; the mood stays as the last visit left it.
    if (cameraRuns) {
        SetDialogControlState(kStartingIntensityControl, kControlOn);
        CoreImageEffectsSetFilterIntensity(kIntensities[kStartingIntensityControl - kFirstIntensityControl]);
    }
    CopyScreenText("I'm feeling", imFeelingString, sizeof(imFeelingString));
    // The flash state is reset so that each visit allows one photograph.
    takePictureNow = false;
    pictureTakenAlready = false;
    brightnessIsFading = false;
    pictureFlashFaded = false;
    pictureBrightness = 0.0;
    LOG_EXIT();
}

void NameEntryScreen()
{
    // Runs before PreviewRuns, so in the frame of the take the preview is not copied again and the
    // photograph is the frame shown when the player clicked.
    UpdatePhotographAndFlash();
    const bool preview = PreviewRuns();
    if (preview)
        CopyPreview();
    BeginMenuScreenFrame();
    const MString name = CutName();
    // OK follows the trimmed name in every frame; in test mode it is only ever switched off.
    if (name.Length() == 0)
        SetDialogControlActive(kOkayControl, false);
    else if (!testingNameEntryScreen)
        SetDialogControlActive(kOkayControl, true);
    DrawPlace();
    // Copied before drawing so the caption matches this frame's typing; names longer than 255
    // characters are cut.
    std::snprintf(pilotName, sizeof(pilotName), "%s", name.Data());
    DrawPhotograph(preview);
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    // Controls are acted on only while HandleMenuScreenLeaving answers true.
    if (HandleMenuScreenLeaving()) {
        if (activated == kOkayControl && !testingNameEntryScreen) {
            // The result goes into the table and onto disk before the screen leaves for the
            // scores.
            NameEntryScreenEnd();
            LeaveMenuScreen(kScoresMode);
        } else if (activated == kCancelControl) {
            // Cancel enters nothing, stops the camera at once, restarts the interface music and
            // ends test mode.
            StopCamera();
            if (Music::music != nullptr)
                Music::music->FadeOutAndRestart(MusicSongCategory::Interface);
            testingNameEntryScreen = false;
            LeaveMenuScreen(kMainMode);
        } else if (activated == kTakePictureControl && pilotPictureAllowed && !takePictureNow && !pictureTakenAlready
                   && cameraRuns) {
            takePictureNow = true;
        } else if (activated == kNextMoodControl && cameraRuns) {
            CoreImageEffectsSwitchToNextFilter();
        } else if (activated == kPreviousMoodControl && cameraRuns) {
            CoreImageEffectsSwitchToPrevFilter();
        } else if (activated >= kFirstIntensityControl && activated < kFirstIntensityControl + 4 && cameraRuns) {
            CoreImageEffectsSetFilterIntensity(kIntensities[activated - kFirstIntensityControl]);
        }
    } else if (requestedMode == comingMode) {
        // The camera runs until the leaving fade is over.
        StopCamera();
    }
    // Drawn after the dialog so that the flash lies over it.
    if (brightnessIsFading)
        DrawMenuScreenFlash(pictureBrightness);
    EndMenuScreenFrame();
}

void NameEntryScreenEnd()
{
    LOG_FUNCTION();
    // The name without the blanks around it: a fire key still hammered as the game ended types spaces into the
    // field, and the table would centre the name with them.
    const MString name = CutName();
    // typed points into name, which lives until the function ends, long enough for both uses
    // below.
    const char* typed = name.Data();
    ScoreTableManager* scores = ScoreTableManager::scoreTableManager;
    if (scores != nullptr)
        pilotRank = static_cast<int32_t>(scores->AddScoreToTable(typed, Score(), LevelIndex(), PlayTime(),
            pilotThumbnailAvailable ? &pilotThumbnail : nullptr));
    // On disk at once: a crash or a killed program later in the session keeps the entry.
    (void)SaveHighScores();
    // From now on visits propose this trimmed name, stored below and cut at 255 characters.
    namePreviouslyEntered = true;
    std::snprintf(lastNameUsed, sizeof(lastNameUsed), "%s", typed);
    testingNameEntryScreen = false;
    LOG_EXIT();
}

void ForgetNameEntered()
{
    // The next start then proposes the user's name again.
    namePreviouslyEntered = false;
    lastNameUsed[0] = '\0';
}

NameEntryScreenView GetNameEntryScreenView()
{
    // flashRuns reports brightnessIsFading and flashFaded reports pictureFlashFaded.
    return {pilotRank, pilotPictureAllowed, cameraRuns, pilotThumbnailAvailable, &pilotThumbnail, brightnessIsFading,
        pictureFlashFaded};
}
