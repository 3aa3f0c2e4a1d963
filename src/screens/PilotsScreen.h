// The pilots screen: choose, create, retire and photograph the pilots.
#pragma once

#include <cstdint>

class Thumbnail;

// Mode 8, dialog 17000. Works on UserInfo's records directly: OK stores them in the preference store, Cancel
// loads them from it again (photographs taken meanwhile stay in the thumbnail store). The camera runs while the
// screen is shown; without one the take-picture button is hidden. Main thread only.
void PilotsScreenStart();
void PilotsScreen();
// Fills the controls from the pilot records; the chosen pilot's name.
const char* PilotsScreenSetInfo();
void PilotsScreenCreatePilot();
void PilotsScreenRetirePilot();
void PilotsScreenTakePicture();
void PilotsScreenEnd();

enum PilotsControl : int16_t {
    kPilotsOkControl = 0,
    kPilotsCancelControl = 1,
    kFirstPilotButtonControl = 5,
    kPilotNameFieldControl = 16,
    kCreatePilotControl = 17,
    kRetirePilotControl = 20,
    kPilotPictureAreaControl = 22,
    kPilotCameraAreaControl = 23,
    kTakePictureControl = 24,
};

// The photograph as loaded for display, whether that worked, and the flash.
extern Thumbnail pilotThumbnail;
extern bool pilotThumbnailAvailable;
extern double pilotPictureAreaY;
extern double pilotPictureDeltaY;
extern double pilotPictureCurrentY;
extern bool takePictureNow;
extern bool pictureTakenAlready;
extern bool brightnessIsFading;
extern double pictureBrightness;
