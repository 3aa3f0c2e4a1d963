// The name entry screen: the place a finished game's result takes among the top aces, the pilot's name for it and,
// for the first five places, a photograph.
#pragma once

#include <cstdint>

class Thumbnail;

// Mode 16. With a camera the screen shows its live picture in the chosen photo mood until the player takes the
// visit's one photograph, which the result is entered with. Without a camera the screen lays out the dialog
// without the camera's controls, hides the take-picture control and enters the result without a picture. OK enters the result and leads to the scores screen; Cancel
// enters nothing. In test mode (`testingNameEntryScreen`) the place shows 1 and OK stays inactive. Main thread
// only.
void NameEntryScreenStart();
void NameEntryScreen();
void NameEntryScreenEnd();

// The dialog of the screen without a camera.
inline constexpr int16_t kNameEntryNoCameraDialog = 25000;

// What the screen shows (tests).
struct NameEntryScreenView {
    int32_t pilotRank;
    bool pictureAllowed;
    bool cameraRuns;
    bool pictureAvailable;
    // The live picture in its mood until the photograph is taken, then the photograph.
    const Thumbnail* picture;
    bool flashRuns;
    bool flashFaded;
};
[[nodiscard]] NameEntryScreenView GetNameEntryScreenView();
// The screen proposes the pilot's name again, as in a run where no name was entered yet (tests).
void ForgetNameEntered();
