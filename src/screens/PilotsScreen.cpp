// The pilots screen.
#include "screens/PilotsScreen.h"

#include "screens/MenuScreen.h"
#include "screens/PilotButtons.h"

#include "display/SpriteImage.h"
#include "display/SpriteManager.h"
#include "display/TextRenderer.h"
#include "foundation/Logger.h"
#include "foundation/MStringLocalizer.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/DigitalCamera.h"
#include "shell/GameGlobals.h"
#include "shell/Preferences.h"
#include "shell/Thumbnail.h"
#include "shell/ThumbnailManager.h"
#include "shell/UserInfo.h"

#include <cstdio>
#include <cstring>

// These have external linkage, unlike the state in the anonymous namespace below.
Thumbnail pilotThumbnail;
bool pilotThumbnailAvailable = false;
double pilotPictureAreaY = 0.0;
// Vertical step of the photograph per pilot slot, so the photograph lines up beside the chosen
// pilot's button.
double pilotPictureDeltaY = 0.0;
double pilotPictureCurrentY = 0.0;
bool takePictureNow = false;
// Here it is cleared once the flash fades, so the player can take another picture in the same
// visit.
bool pictureTakenAlready = false;
bool brightnessIsFading = false;
double pictureBrightness = 0.0;

namespace {

constexpr size_t kTextSize = 256;
constexpr uint32_t kPictureFrameImageID = 53053;
constexpr uint32_t kTelevisionFrameImageID = 53054;

char pilotName[kTextSize] = {};
double pilotPictureAreaX = 0.0;
double pilotPictureAreaWidth = 0.0;
double pilotPictureAreaHeight = 0.0;
double pilotPictureTextOffset = 0.0;
double pilotCameraAreaX = 0.0;
double pilotCameraAreaY = 0.0;
double pilotCameraAreaWidth = 0.0;
double pilotCameraAreaHeight = 0.0;
SpriteImage* pilotPictureFrameImage = nullptr;
SpriteImage* pilotTelevisionFrameImage = nullptr;
bool pictureFlashFaded = false;

// When there is no translation the key itself is copied; text must hold kTextSize bytes.
void Localize(const char* key, char* text)
{
    if (MStringLocalizer::stringLocalizer == nullptr
        || !MStringLocalizer::stringLocalizer->CopyLocalizedString(key, text, kTextSize))
        std::snprintf(text, kTextSize, "%s", key);
}

bool CameraRuns()
{
    // Checked in every frame, so the live picture disappears if the grabber goes away.
    return DigitalCamera::digitalCamera != nullptr && DigitalCamera::digitalCamera->SequenceGrabberExists();
}

// The first pilot button that is on, slot 0 when none is; `any` says whether one was.
uint32_t ChosenSlot(bool* any = nullptr)
{
    for (uint32_t slot = 0; slot < UserInfo::kMaxUsers; ++slot) {
        if (controls[kFirstPilotButtonControl + static_cast<int16_t>(slot)].state == kControlOn) {
            if (any != nullptr)
                *any = true;
            return slot;
        }
    }
    if (any != nullptr)
        *any = false;
    return 0;
}

void StopCamera()
{
    if (DigitalCamera::digitalCamera != nullptr)
        (void)DigitalCamera::digitalCamera->StopSequenceGrabber();
}

void UpdateFlash()
{
    // The picture is taken in the frame after the click, through PilotsScreenTakePicture, which
    // copies the camera as it is at that moment.
    if (takePictureNow && !pictureTakenAlready) {
        PilotsScreenTakePicture();
        takePictureNow = false;
        pictureTakenAlready = true;
        brightnessIsFading = false;
        pictureFlashFaded = false;
    } else if (pictureTakenAlready) {
        if (!brightnessIsFading) {
            brightnessIsFading = true;
            // The flash starts one frame after the take at 0.8 and falls by 3 per second, about
            // 0.27 s in all.
            pictureBrightness = 0.8;
        } else {
            pictureBrightness -= 3.0 * VideoTimer::videoTimer->GetTimeStep();
            if (pictureBrightness < 0.0) {
                pictureBrightness = 0.0;
                brightnessIsFading = false;
                pictureTakenAlready = false;
                pictureFlashFaded = true;
            }
        }
    }
}

void DrawPictures()
{
    if (CameraRuns()) {
        // The television frame is drawn first and the live camera image over it.
        if (pilotTelevisionFrameImage != nullptr)
            pilotTelevisionFrameImage->Draw(pilotCameraAreaX, pilotCameraAreaY, 0.0, 1.5);
        DigitalCamera::digitalCamera->Update();
        DigitalCamera::digitalCamera->Draw(pilotCameraAreaX, pilotCameraAreaY, pilotCameraAreaWidth,
            pilotCameraAreaHeight);
    }
    // The current pilot's photograph, at pilotPictureCurrentY beside that pilot's button.
    if (!pilotThumbnail.HasImage() || !pilotThumbnailAvailable)
        return;
    DrawFramedPhotograph(pilotThumbnail, pilotPictureFrameImage, 1.5, pilotPictureAreaX, pilotPictureCurrentY,
        pilotPictureAreaWidth, brightnessIsFading, pictureBrightness);
    DrawPhotographCaption(pilotName, pilotPictureAreaX, pilotPictureCurrentY + pilotPictureTextOffset);
}

void UpdateNameAndButtons()
{
    const bool full = UserInfo::userInfo->GetNumberUsers() >= UserInfo::kMaxUsers;
    const bool empty = controls[kPilotNameFieldControl].text[0] == 0;
    // With an empty field the create button is inactive and a hint is drawn over the field: it
    // asks for a name or, when every slot is used, says none is left, and the field then goes
    // inactive.
    if (empty) {
        SetDialogControlActive(kCreatePilotControl, false);
        char hint[kTextSize];
        Localize(full ? "No more pilot slots" : "Type pilot name here", hint);
        SetDialogControlActive(kPilotNameFieldControl, !full);
        ControlRectangle field;
        GetDialogControlRectangle(kPilotNameFieldControl, &field);
        if (TextRenderer::textRenderer != nullptr)
            TextRenderer::textRenderer->DrawTextString(hint, kMediumFont, (field.left + field.right) / 2.0,
                (field.bottom + field.top) / 2.0, kScreenCoordinates, kJustifyCenter, 1.0, 0.0, 0.0, 0.0, 1.0);
    } else {
        // When all slots are used, creating and typing are both off even with text in the field.
        SetDialogControlActive(kCreatePilotControl, !full);
        SetDialogControlActive(kPilotNameFieldControl, !full);
    }
    // Retiring needs at least two pilots, so one pilot always remains.
    SetDialogControlActive(kRetirePilotControl, UserInfo::userInfo->GetNumberUsers() >= 2);
}

} // namespace

void PilotsScreenStart()
{
    LOG_FUNCTION();
    isFading = false;
    SetDefaultOkayButton(kPilotsOkControl);
    SetDefaultCancelButton(kPilotsCancelControl);
    DigitalCamera* camera = DigitalCamera::digitalCamera;
    // The camera counts as running only if both the start and the resume succeed; otherwise the
    // take control is hidden and inactive.
    const bool cameraRuns = camera != nullptr && camera->StartSequenceGrabber() && camera->ResumeSequenceGrabber();
    SetDialogControlActive(kTakePictureControl, cameraRuns);
    SetDialogControlVisible(kTakePictureControl, cameraRuns);
    (void)pilotThumbnail.Initialize();
    ControlRectangle area;
    GetDialogControlRectangle(kPilotPictureAreaControl, &area);
    // Drawing coordinates: "top" is the upper edge, the larger y.
    pilotPictureAreaX = (area.left + area.right) / 2.0;
    // The first slot's photograph sits 64 below the area's top edge.
    pilotPictureAreaY = area.top - 64.0;
    pilotPictureAreaWidth = area.right - area.left;
    pilotPictureAreaHeight = area.top - area.bottom;
    // Seven steps cover eight slots: an area 128 wide and 576 high gives (576 - 128) / 7 = 64, so
    // slot 7 sits 448 below slot 0.
    pilotPictureDeltaY = (pilotPictureAreaHeight - pilotPictureAreaWidth) / 7.0;
    // The caption goes half a width plus 12 below the photograph's centre.
    pilotPictureTextOffset = -pilotPictureAreaWidth / 2.0 - 12.0;
    pilotPictureCurrentY = pilotPictureAreaY;
    GetDialogControlRectangle(kPilotCameraAreaControl, &area);
    pilotCameraAreaX = (area.left + area.right) / 2.0;
    pilotCameraAreaY = (area.bottom + area.top) / 2.0;
    pilotCameraAreaWidth = area.right - area.left;
    pilotCameraAreaHeight = area.top - area.bottom;
    pilotThumbnailAvailable = false;
    // The frame sprites are fetched once and kept across visits.
    if (SpriteManager::spriteManager != nullptr) {
        if (pilotPictureFrameImage == nullptr)
            pilotPictureFrameImage = SpriteManager::spriteManager->GetSpriteFromResourceID(kPictureFrameImageID);
        if (pilotTelevisionFrameImage == nullptr)
            pilotTelevisionFrameImage = SpriteManager::spriteManager->GetSpriteFromResourceID(kTelevisionFrameImageID);
    }
    (void)PilotsScreenSetInfo();
    takePictureNow = false;
    pictureTakenAlready = false;
    brightnessIsFading = false;
    pictureBrightness = 0.0;
    LOG_EXIT();
}

const char* PilotsScreenSetInfo()
{
    UserInfo& pilots = *UserInfo::userInfo;
    const uint32_t current = FillPilotButtons(kFirstPilotButtonControl);
    char pilotText[kTextSize];
    Localize("Pilot", pilotText);
    // While slots remain the field is filled in with the localized "Pilot"; when all are used it
    // is cleared and the hint shows.
    SetEditItemText(kPilotNameFieldControl, pilots.GetNumberUsers() < UserInfo::kMaxUsers ? pilotText : "");
    // With a step of 64, slot 3 places the photograph 192 below the first slot's position.
    pilotPictureCurrentY = pilotPictureAreaY - current * pilotPictureDeltaY;
    pilotThumbnailAvailable = false;
    const UserInformation* record = pilots.GetUserInformation();
    ThumbnailManager* store = ThumbnailManager::thumbnailManager;
    // Only a pilot whose record names a photograph shows one; if loading fails, none is shown.
    if (record != nullptr && store != nullptr && record->photograph != UserInfo::kNoPhotograph)
        pilotThumbnailAvailable = pilotThumbnail.InitializeFromResource(store->GetResourceFromResourceID(record->photograph));
    std::snprintf(pilotName, kTextSize, "%s", pilots.GetUserName());
    // Points to this file's buffer, which the next call overwrites.
    return pilotName;
}

void PilotsScreenCreatePilot()
{
    LOG_FUNCTION();
    bool any = false;
    const uint32_t chosen = ChosenSlot(&any);
    uint32_t slot = 0;
    // The chosen slot, or 13 when no button is on, is passed to AddUserInformation as the new
    // record's character.
    const int32_t character = any ? static_cast<int32_t>(chosen) : 13;
    // On failure nothing changes and the typed name stays in the field.
    if (!UserInfo::userInfo->AddUserInformation(controls[kPilotNameFieldControl].text, character, &slot))
        LOG_RETURN();
    (void)UserInfo::userInfo->SetCurrentUserIndex(slot);
    // Cleared here, then filled again by PilotsScreenSetInfo with "Pilot" while slots remain.
    SetEditItemText(kPilotNameFieldControl, "");
    (void)PilotsScreenSetInfo();
    LOG_EXIT();
}

void PilotsScreenRetirePilot()
{
    LOG_FUNCTION();
    UserInfo& pilots = *UserInfo::userInfo;
    const uint32_t chosen = ChosenSlot();
    // The photograph resource is deleted before the record that names it.
    if (pilots.UserInformationExists(chosen)) {
        const uint32_t photograph = pilots.GetSpecificUserInformation(chosen)->photograph;
        if (photograph != UserInfo::kNoPhotograph && ThumbnailManager::thumbnailManager != nullptr
            && ThumbnailManager::thumbnailManager->ResourceExists(photograph))
            (void)ThumbnailManager::thumbnailManager->DeleteResource(photograph, true);
        (void)pilots.DeleteUserInformation(chosen);
    }
    uint32_t current = chosen;
    // The current pilot moves down to the nearest existing slot, stopping at 0: retiring slot 3
    // while slot 2 exists makes slot 2 current.
    while (current > 0 && !pilots.UserInformationExists(current))
        --current;
    (void)pilots.SetCurrentUserIndex(current);
    (void)PilotsScreenSetInfo();
    LOG_EXIT();
}

void PilotsScreenTakePicture()
{
    LOG_FUNCTION();
    // The photograph goes to the pilot whose button is on.
    UserInformation* record = UserInfo::userInfo->GetSpecificUserInformation(ChosenSlot());
    // A missing record, camera or store, or a failed copy, leaves the pilot's photograph as it
    // was.
    if (record == nullptr || DigitalCamera::digitalCamera == nullptr
        || !DigitalCamera::digitalCamera->CopyToThumbnail(&pilotThumbnail) || ThumbnailManager::thumbnailManager == nullptr)
        LOG_RETURN();
    // The pilot's existing ID is passed along with the store's first pilot ID.
    const uint32_t id = ThumbnailManager::thumbnailManager->AddThumbnailResource(record->photograph, &pilotThumbnail,
        ThumbnailManager::kFirstPilotID);
    // A full store answers 0: the pilot keeps no photograph rather than a picture ID that names nothing.
    record->photograph = id == 0 ? UserInfo::kNoPhotograph : id;
    (void)PilotsScreenSetInfo();
    LOG_EXIT();
}

void PilotsScreen()
{
    BeginMenuScreenFrame();
    // Advanced before drawing, so a photograph taken in this frame is already shown by
    // DrawPictures.
    UpdateFlash();
    // The background was drawn by the frame's start; the pictures go over it.
    DrawPictures();
    const int16_t activated = UpdateDialogControls(nullptr, nullptr);
    if (HandleMenuScreenLeaving()) {
        if (activated == kPilotsOkControl) {
            PilotsScreenEnd();
            LeaveMenuScreen(kMainMode);
        } else if (activated == kPilotsCancelControl) {
            StopCamera();
            // Cancel reloads the pilots from the preferences, dropping this visit's changes, which
            // only PilotsScreenEnd saves.
            UserInfo::userInfo->SetUserInformationFromPreferences();
            LeaveMenuScreen(kMainMode);
        } else if (activated == kCreatePilotControl) {
            PilotsScreenCreatePilot();
        } else if (activated == kRetirePilotControl) {
            PilotsScreenRetirePilot();
        } else if (activated == kTakePictureControl) {
            // A click during a take or its flash is ignored.
            if (!takePictureNow && !pictureTakenAlready)
                takePictureNow = true;
        } else if (activated >= kFirstPilotButtonControl
            && activated < kFirstPilotButtonControl + static_cast<int16_t>(UserInfo::kMaxUsers)) {
            (void)UserInfo::userInfo->SetCurrentUserIndex(static_cast<uint32_t>(activated - kFirstPilotButtonControl));
            (void)PilotsScreenSetInfo();
        }
    }
    // Runs after the controls so the buttons reflect this frame's create or retire; its hint is
    // drawn over the dialog.
    UpdateNameAndButtons();
    if (brightnessIsFading)
        DrawMenuScreenFlash(pictureBrightness);
    EndMenuScreenFrame();
}

void PilotsScreenEnd()
{
    LOG_FUNCTION();
    // The camera is stopped first, then the pilots are saved.
    StopCamera();
    // The pilots and their photographs on disk at once, not only at the program's end.
    (void)SavePreferences();
    LOG_EXIT();
}
