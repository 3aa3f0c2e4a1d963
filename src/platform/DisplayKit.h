// The display kit the display selection and the game display mode work through: displays, modes, capture, dialog.
#pragma once

#include "foundation/Rect.h"
#include "platform/GLDrawable.h"
#include "platform/SelectionDialog.h"

#include <cstdint>
#include <vector>

class ControlWindow;
class ScreenMap;
struct SDL_Window;

// A table of the calls the display code makes of the platform, in the old display kit's terms: a display list
// of global rectangles, screen references, current settings and resolution lists, resolution changes, capturing
// a screen behind a blanking window, gamma, graphics devices, renderer facts, window levels, the modifier keys
// and the selection dialog. Kit calls answer 0 for success and a negative error code otherwise. The SDL kit is
// the game's; tests hand DisplayControl a table of their own to stand for any hardware.
//
// On SDL: a screen reference is the display's index + 1, and so is its graphics device; a resolution ID is a
// stable hash of width, height and refresh rate; every mode is safe and none is stretched or interlaced; modes of
// 24 or 32 bits per pixel offer "32 bits" and modes of 15 or 16 bits "16 bits". A resolution change is held for
// the screen and takes effect on its blanking window, a full-screen SDL window on that display that the
// OpenGL context then draws into; where the mode cannot really change (a virtual X server, Wayland, offscreen)
// the window keeps the display's mode and the game area is fitted into it by the viewport. Fades are drawn by
// the OpenGL buffer, so the gamma is always "readable" and never changed.
struct DisplayKit {
    static constexpr int32_t kNoError = 0;
    static constexpr int32_t kParameterError = -50;
    static constexpr int32_t kNotAvailableError = -1;

    // One mode, as the old kit's resolution information record held it.
    struct Resolution {
        uint32_t resolutionID = 0;
        // Hz in 16.16 fixed point; 0 for a display without a refresh rate.
        uint32_t refreshRate = 0;
        uint32_t height = 0;
        uint32_t width = 0;
        // Colour depths offered (8, 16, 32, added); in a current setting, the bits per pixel in use.
        uint32_t depthMask = 0;
        // Bit 0 stretched, bit 2 interlaced.
        uint16_t flags = 0;
        uint8_t safe = 0;
    };
    using Renderer = GLDrawable::RendererFacts;

    // Fills up to `capacity` global display rectangles in the kit's order; the number of displays there are.
    uint32_t (*getDisplayList)(Rect* bounds, uint32_t capacity) = nullptr;
    // 0 with *error set when the rectangle is no display's.
    uint32_t (*newScreenRef)(const Rect* bounds, int32_t* error) = nullptr;
    void (*disposeScreenRef)(uint32_t screen) = nullptr;
    int32_t (*getCurrentSetting)(uint32_t screen, Resolution* setting) = nullptr;
    int32_t (*getResolutionList)(uint32_t screen, std::vector<Resolution>* list) = nullptr;
    int32_t (*setResolutionAndColorDepth)(uint32_t screen, uint32_t resolutionID, uint32_t bitsPerPixel) = nullptr;
    // Captures the screen behind a black window that covers it and hands that window out.
    int32_t (*acquireDesktop)(uint32_t screen, SDL_Window** window) = nullptr;
    int32_t (*releaseDesktop)(uint32_t screen) = nullptr;
    int32_t (*getGamma)(uint32_t screen) = nullptr;
    // The graphics device of the display that holds most of the rectangle; 0 for none.
    uint32_t (*getMaxDevice)(const Rect* bounds) = nullptr;
    // False when nothing is known of the device's renderer.
    bool (*queryRenderer)(uint32_t device, Renderer* renderer) = nullptr;
    // Window levels: 0 normal, higher above; the maximum is the level a blanking window is raised to.
    int32_t (*getWindowLevel)(SDL_Window* window, int32_t* level) = nullptr;
    int32_t (*setWindowLevel)(SDL_Window* window, int32_t level) = nullptr;
    int32_t (*maximumWindowLevel)() = nullptr;
    // The modifier keys held now, in the old modifier mask (option 0x0800, right option 0x4000, command 0x0100).
    uint32_t (*currentKeyModifiers)() = nullptr;
    bool (*canShowDialogs)() = nullptr;
    bool (*runSelectionDialog)(const char* title, ControlWindow* controls, const ScreenMap* map,
        const SelectionDialog::Callbacks* callbacks) = nullptr;

    // The SDL kit. Its first call starts SDL's video subsystem when nothing has.
    static const DisplayKit sdl;
    static uint32_t ResolutionID(uint32_t width, uint32_t height, uint32_t refreshRate);
};
