// The game display mode: entering, leaving, pausing and restarting it, resolution changes, capture and fades.
#include "display/DisplayControl.h"

#include "display/GLBuffer.h"
#include "foundation/Logger.h"

// The order of steps is fixed: get the screen, read its gamma to decide whether fades work, and
// check the selected mode. Next it shows a window or fades the screen, then tries a full-screen GL
// context, falling back to a resolution change, capture and a windowed context. A failing step
// returns false at once, with no teardown of the steps before it.
bool DisplayControl::EnterGameDisplayMode()
{
    LOG_FUNCTION();
    int32_t error = 0;
    // A zero reference means failure, and error carries the kit's code for the log.
    screenRef = kit->newScreenRef(&selectedDisplayBounds, &error);
    if (screenRef == 0) {
        LOG_VALUE("Could not get the selected screen and got error %d.", error);
        return LOG_FAILURE(false);
    }
    // fadesEnabled gates every fade in this file, in entry, exit, FadeScreenOut and FadeScreenIn
    // alike.
    const int32_t gammaResult = kit->getGamma(screenRef);
    if (gammaResult == DisplayKit::kNoError) {
        fadesEnabled = true;
        LOG_MESSAGE("Obtained the gamma table of the selected screen.");
    } else {
        fadesEnabled = false;
        LOG_VALUE("Got error %d trying to obtain the gamma table of the selected screen.", gammaResult);
    }
    // Starts unfaded, so the fade below runs once and exit or FadeScreenIn can fade back.
    screenFaded = false;

    // The pointer into displays is taken non-const because mode->depth is written below.
    // SelectedMode() only serves as the validity check.
    Mode* mode = SelectedMode() != nullptr ? &displays[selectedDisplay].modes[selectedMode] : nullptr;
    LOG_MESSAGE("Obtained a reference to the selected screen.");
    LOG_VALUE("Got selected display .......... %d", selectedDisplay);
    LOG_VALUE("Got selected mode ............. %d", selectedMode);
    if (mode == nullptr || glBuffer == nullptr) {
        // Only a finalised selection of a listed mode can be entered.
        LOG_MESSAGE("The selected mode is not one of the selected display's modes.");
        return LOG_FAILURE(false);
    }
    LOG_VALUE("Got selected resolution ID .... %d", mode->resolutionID);
    LOG_VALUE("Got selected display width .... %d", mode->width);
    LOG_VALUE("Got selected display height ... %d", mode->height);
    LOG_VALUE("Got selected refresh rate ..... %d", mode->refreshRate);
    LOG_VALUE("Got selected color depth ...... %d", colorDepth);
    // Records the chosen colour depth on the mode entry itself, so later readers of displays see
    // the depth the game entered with.
    mode->depth = colorDepth;

    // A windowed game keeps the screen as it is. Otherwise the screen fades to colour before any
    // mode change, so the switch happens out of sight.
    if (runInWindow) {
        if (!gameWindow.Initialize()) {
            LOG_MESSAGE("Could not initialize the game window object.");
            return LOG_FAILURE(false);
        }
        if (!gameWindow.CreateWindow("Kestrova 2", static_cast<int32_t>(gameWidth), static_cast<int32_t>(gameHeight), &selectedDisplayBounds)) {
            LOG_MESSAGE("Could not create the game window object.");
            return LOG_FAILURE(false);
        }
        gameWindowRef = gameWindow.GetWindow();
        if (gameWindowRef == nullptr) {
            LOG_MESSAGE("Could not obtain the game window reference.");
            return LOG_FAILURE(false);
        }
        gameWindow.ShowWindow();
    } else if (fadesEnabled && !screenFaded) {
        FadeToColor();
        screenFaded = true;
    }

    if (RunningOnCarbonX() && !runInWindow)
        CaptureAllDisplays();

    // A failed full-screen start clears useFullScreen, which sends control into the windowed
    // branch below. The flag is therefore both the request and the result.
    if (useFullScreen) {
        // Passes no window and true for full screen. The fallback call passes gameWindowRef and
        // the now false useFullScreen.
        if (!glBuffer->Initialize(selectedDevice, nullptr, gameWidth, gameHeight, mode->width, mode->height, mode->refreshRate,
                use16BitGraphics, scaleGraphics, useSquarePixels, true, runInWindow, useCurrentResolution)) {
            useFullScreen = false;
            LOG_MESSAGE("A fullscreen context could not be started succesfully.");
        }
    } else {
        LOG_MESSAGE("A full screen mode is not being requested.");
    }

    // Resolution comes first, then capture, because acquireDesktop writes gameWindowRef and the GL
    // buffer is then initialised with that window.
    if (!useFullScreen) {
        if (!SetNewResolution()) {
            LOG_MESSAGE("The new resolution could not be successfully obtained.");
            return LOG_FAILURE(false);
        }
        if (!CaptureDisplay()) {
            LOG_MESSAGE("The display could not be successfully captured.");
            return LOG_FAILURE(false);
        }
        if (!glBuffer->Initialize(selectedDevice, gameWindowRef, gameWidth, gameHeight, mode->width, mode->height, mode->refreshRate,
                use16BitGraphics, scaleGraphics, useSquarePixels, useFullScreen, runInWindow, useCurrentResolution)) {
            LOG_MESSAGE("A normal context could not be started successfully.");
            return LOG_FAILURE(false);
        }
        LOG_MESSAGE("The GL buffer was successfully initialized.");
    }
    LOG_RETURN(true);
}

// Undoes entry. In a window it only disables the context and disposes of the window. Full screen,
// it fades out if not already faded, disables the context, releases the capture and restores the
// resolution, then fades back to the normal gamma.
bool DisplayControl::ExitGameDisplayMode()
{
    LOG_FUNCTION();
    if (runInWindow) {
        if (glBuffer != nullptr)
            glBuffer->DisableContext();
        gameWindow.HideWindow();
        gameWindow.DisposeWindow();
        gameWindowRef = nullptr;
        LOG_MESSAGE("The user wanted to run in a window.");
        LOG_RETURN(true);
    }
    if (fadesEnabled && !screenFaded) {
        FadeToColor();
        screenFaded = true;
    }
    if (glBuffer != nullptr)
        glBuffer->DisableContext();
    // ReleaseDisplay returns false when displayCaptured is false, so the old resolution is
    // restored only when the display had been captured.
    if (ReleaseDisplay())
        SetOldResolution();
    if (RunningOnCarbonX())
        ReleaseAllDisplays();
    if (fadesEnabled && screenFaded) {
        FadeToGamma();
        screenFaded = false;
    }
    LOG_RETURN(true);
}

// True only when a GL buffer exists, runs full screen and its drawable owns the full-screen
// window. Pause and restart then leave the display and its resolution alone.
bool DisplayControl::DrawsWithOwnFullScreenWindow() const
{
    return glBuffer != nullptr && glBuffer->useFullScreen && glBuffer->drawable.OwnsFullScreenWindow();
}

// Drawing is disabled first in every case. Only the captured-display path also releases the
// display and restores the old resolution. The result is always true.
bool DisplayControl::PauseGameDisplayMode()
{
    LOG_FUNCTION();
    if (glBuffer != nullptr)
        glBuffer->DisableContext();
    if (runInWindow) {
        LOG_MESSAGE("Running in a window so returning after disabling the context.");
        LOG_RETURN(true);
    }
    if (DrawsWithOwnFullScreenWindow()) {
        // Laying the full-screen window aside gave the display and its mode back already.
        LOG_MESSAGE("Drawing with a full-screen context so returning after disabling it.");
        LOG_RETURN(true);
    }
    // Both results are ignored. For example, with useCurrentResolution set, SetOldResolution
    // returns true without touching the screen.
    ReleaseDisplay();
    SetOldResolution();
    LOG_RETURN(true);
}

// Mirrors PauseGameDisplayMode in reverse: resolution, then capture, then context. The results of
// SetNewResolution and CaptureDisplay are ignored, and true is always returned.
bool DisplayControl::RestartGameDisplayMode()
{
    LOG_FUNCTION();
    if (runInWindow) {
        LOG_MESSAGE("Running in a window so enabling the context only.");
        if (glBuffer != nullptr)
            glBuffer->EnableContext();
        LOG_RETURN(true);
    }
    if (DrawsWithOwnFullScreenWindow()) {
        // The full-screen window takes the display and its mode again by itself: a blanking window over it would
        // hide the game and take its focus, which pauses the game again.
        LOG_MESSAGE("Drawing with a full-screen context so enabling it only.");
        glBuffer->EnableContext();
        LOG_RETURN(true);
    }
    SetNewResolution();
    CaptureDisplay();
    if (glBuffer != nullptr)
        glBuffer->EnableContext();
    LOG_RETURN(true);
}

// Guards apply in order: no change needed gives true, a window gives false, the current resolution
// gives true, and an already changed resolution gives false. So a second call without
// SetOldResolution fails rather than changing the mode twice.
bool DisplayControl::SetNewResolution()
{
    LOG_FUNCTION();
    if (!needResolutionChange) {
        LOG_MESSAGE("The resolution need not be changed.");
        LOG_RETURN(true);
    }
    if (runInWindow) {
        LOG_MESSAGE("The user wants to run in a window, so the new resolution will not be set.");
        return LOG_FAILURE(false);
    }
    if (useCurrentResolution) {
        LOG_MESSAGE("The user wants to run in the current resolution, so a new resolution will not be set.");
        LOG_RETURN(true);
    }
    if (resolutionChanged) {
        LOG_MESSAGE("The resolution of the screen has already been changed.");
        return LOG_FAILURE(false);
    }
    const Mode* mode = SelectedMode();
    if (mode == nullptr) {
        LOG_MESSAGE("The selected mode is not one of the selected display's modes.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("About to change the resolution of the display.");
    // Uses the mode's resolutionID with the member colorDepth, which EnterGameDisplayMode also
    // copies into mode->depth.
    const int32_t result = kit->setResolutionAndColorDepth(screenRef, mode->resolutionID, colorDepth);
    if (result == DisplayKit::kNoError) {
        // resolutionChanged is the flag SetOldResolution checks before it restores anything.
        resolutionChanged = true;
        LOG_MESSAGE("Finished changing the original display resolution.");
        LOG_RETURN(true);
    }
    LOG_VALUE("Got error %d trying to change screen resolution.", result);
    return LOG_FAILURE(false);
}

// Restores the selected display's recorded currentResolutionID and currentDepth, and pairs with
// SetNewResolution through resolutionChanged.
bool DisplayControl::SetOldResolution()
{
    LOG_FUNCTION();
    if (useCurrentResolution) {
        LOG_MESSAGE("The user wanted to run in the current resolution, so a new resolution will not be set.");
        LOG_RETURN(true);
    }
    if (!resolutionChanged) {
        LOG_MESSAGE("The resolution has not been changed, so it cannot be changed back.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("About to restore the resolution of the display.");
    // A selectedDisplay of kMaximumDisplays or more falls back to display 0 rather than indexing
    // past the array.
    const Display& display = displays[selectedDisplay < kMaximumDisplays ? selectedDisplay : 0];
    const int32_t result = kit->setResolutionAndColorDepth(screenRef, display.currentResolutionID, display.currentDepth);
    if (result != DisplayKit::kNoError)
        LOG_VALUE("Got an error setting the resolution back: %d", result);
    else
        LOG_MESSAGE("Set resolution and color depth back to normal successfully.");
    // Cleared even when the kit reported an error, so a later SetNewResolution may try again. True
    // is returned in both cases.
    resolutionChanged = false;
    LOG_MESSAGE("Finished restoring the original display resolution.");
    LOG_RETURN(true);
}

// acquireDesktop writes a window into gameWindowRef, and the GL buffer is moved onto it. The
// window is then raised to the kit's maximum level, and its old level is kept for ReleaseDisplay.
bool DisplayControl::CaptureDisplay()
{
    LOG_FUNCTION();
    if (!needCapture) {
        LOG_MESSAGE("The display need not be captured.");
        LOG_RETURN(true);
    }
    if (displayCaptured) {
        LOG_MESSAGE("The screen has already been captured.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("About to capture the selected display.");
    const int32_t result = kit->acquireDesktop(screenRef, &gameWindowRef);
    if (result != DisplayKit::kNoError) {
        LOG_VALUE("Got error %d trying to acquire the display.", result);
        return LOG_FAILURE(false);
    }
    if (glBuffer != nullptr)
        glBuffer->SetNewWindow(gameWindowRef);

    LOG_MESSAGE("Now trying to set the group level of the window.");
    // blankingWindowClass 0 and previousGroupLevel -1 are the markers that tell ReleaseDisplay not
    // to restore a level.
    if (gameWindowRef == nullptr) {
        LOG_VALUE("Got error %d trying to get the window class of the blanking window.", DisplayKit::kParameterError);
        blankingWindowClass = 0;
    } else {
        // Every blanking window is of one class, the kit's.
        blankingWindowClass = 1;
        int32_t level = 0;
        const int32_t levelResult = kit->getWindowLevel(gameWindowRef, &level);
        if (levelResult != DisplayKit::kNoError) {
            LOG_VALUE("Got error %d trying to get the window group level for the blanking window.", levelResult);
            previousGroupLevel = -1;
        } else {
            previousGroupLevel = level;
            const int32_t setResult = kit->setWindowLevel(gameWindowRef, kit->maximumWindowLevel());
            if (setResult != DisplayKit::kNoError)
                LOG_VALUE("Got error %d trying to set the window group level for the blanking window.", setResult);
            else
                LOG_MESSAGE("Set the window group level of the blanking window successfully.");
        }
    }
    // Set even if raising the level failed, because the desktop itself was acquired and must later
    // be released.
    displayCaptured = true;
    LOG_MESSAGE("Finished capturing the display.");
    LOG_RETURN(true);
}

bool DisplayControl::ReleaseDisplay()
{
    // The trace lines carry the name of the old operation.
    LogScope logScope_("ReleaseScreen", __FILE__, __LINE__);
    if (!displayCaptured) {
        LOG_MESSAGE("The display has not been captured, so it cannot be released.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("About to release the selected display.");
    // The level is put back only when both markers hold real values. The desktop is released in
    // every case.
    if (blankingWindowClass == 0) {
        LOG_MESSAGE("Did not have the balnking window's class available.");
    } else if (previousGroupLevel == -1) {
        LOG_MESSAGE("Did not have the original group level to reset.");
    } else {
        const int32_t result = kit->setWindowLevel(gameWindowRef, previousGroupLevel);
        if (result != DisplayKit::kNoError)
            LOG_VALUE("Got error %d trying to set the window group level of blanking window back.", result);
        else
            LOG_MESSAGE("Set the window group level of the blanking window back to normal.");
    }
    const int32_t result = kit->releaseDesktop(screenRef);
    if (result != DisplayKit::kNoError)
        LOG_VALUE("There was an error releasing the screen: %d", result);
    else
        LOG_MESSAGE("The desktop was released successfully.");
    // Cleared and true returned even when releaseDesktop fails, so ExitGameDisplayMode still goes
    // on to restore the resolution.
    displayCaptured = false;
    LOG_MESSAGE("Finished releasing the display.");
    LOG_RETURN(true);
}

bool DisplayControl::CaptureAllDisplays()
{
    LOG_FUNCTION();
    // Both branches return false, and the shown callers ignore the result.
    if (allDisplaysCaptured) {
        LOG_MESSAGE("The display has already been captured.");
        return LOG_FAILURE(false);
    }
    // There is no function that captures every display here (see LoadDirectDisplayFunctionPointers).
    LOG_MESSAGE("The display capture function is not available.");
    return LOG_FAILURE(false);
}

bool DisplayControl::ReleaseAllDisplays()
{
    LOG_FUNCTION();
    if (!allDisplaysCaptured) {
        LOG_MESSAGE("The display has not been captured.");
        return LOG_FAILURE(false);
    }
    LOG_MESSAGE("The display release function is not available.");
    return LOG_FAILURE(false);
}

// screenFaded makes the pair idempotent: two FadeScreenOut calls start only one fade, and
// FadeScreenIn does nothing until a fade out has happened. In a window neither fades.
void DisplayControl::FadeScreenOut()
{
    if (fadesEnabled && !screenFaded && !runInWindow) {
        FadeToColor();
        screenFaded = true;
    }
}

void DisplayControl::FadeScreenIn()
{
    if (fadesEnabled && screenFaded && !runInWindow) {
        FadeToGamma();
        screenFaded = false;
    }
}

// Both fades go through the GL buffer's StartFade over kFadeSeconds, with 1.0 as the colour end
// and 0.0 as the gamma end. Without a GL buffer nothing happens, yet the callers still flip
// screenFaded.
void DisplayControl::FadeToColor()
{
    if (glBuffer != nullptr)
        glBuffer->StartFade(1.0, kFadeSeconds);
}

void DisplayControl::FadeToGamma()
{
    if (glBuffer != nullptr)
        glBuffer->StartFade(0.0, kFadeSeconds);
}
