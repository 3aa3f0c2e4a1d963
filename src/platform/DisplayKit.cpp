// The display kit the display selection and the game display mode work through: displays, modes, capture, dialog.
#include "platform/DisplayKit.h"

#include "foundation/Logger.h"
#include "platform/GLDrawable.h"
#include "platform/X11Modifiers.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// Screen references run from 1 to this count, so only the first sixteen SDL displays can be named,
// hold a mode or be captured. DisplayIndex, NewScreenRef and GetMaxDevice all stop at it.
constexpr int32_t kMaximumScreens = 16;

// What the kit holds per screen: the mode its blanking window is to use and the window while it is captured.
struct ScreenState {
    // True when SetResolutionAndColorDepth chose a mode other than the desktop's. AcquireDesktop
    // then sizes the blanking window to `mode` and uses exclusive full screen instead of desktop
    // full screen.
    bool modeHeld = false;
    SDL_DisplayMode mode {};
    // Set only between AcquireDesktop and ReleaseDesktop. While it is set, a second AcquireDesktop
    // of the same screen is refused.
    SDL_Window* blankingWindow = nullptr;
};
// Indexed by display index (screen reference − 1) and kept for the whole run, so a mode chosen
// before a capture still applies when the capture starts.
ScreenState screens[kMaximumScreens];

// Starts SDL's video on first use, because any kit call may be the first one made. It is false
// only when video cannot be started.
bool VideoReady()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The display index of a screen reference, or -1.
int32_t DisplayIndex(uint32_t screen)
{
    // Reference 0 means no screen. A reference maps to its index only while SDL reports that many
    // displays: reference 3 gives index 2 only with three or more displays.
    if (screen == 0 || screen > static_cast<uint32_t>(kMaximumScreens) || !VideoReady())
        return -1;
    const int32_t index = static_cast<int32_t>(screen) - 1;
    return index < SDL_GetNumVideoDisplays() ? index : -1;
}

// Folds SDL's bits per pixel into the kit's depths: 24 and 32 give 32, 15 and 16 give 16, 8 gives
// 8. Anything under 8 gives 0, which GetResolutionList drops as unusable.
uint32_t DepthBits(uint32_t format)
{
    const uint32_t bits = SDL_BITSPERPIXEL(format);
    if (bits >= 24)
        return 32;
    if (bits >= 15)
        return 16;
    return bits >= 8 ? 8 : 0;
}

DisplayKit::Resolution FromMode(const SDL_DisplayMode& mode)
{
    DisplayKit::Resolution resolution;
    resolution.width = static_cast<uint32_t>(mode.w);
    resolution.height = static_cast<uint32_t>(mode.h);
    // A rate SDL reports as 0 (unknown) stays 0. 60 Hz becomes 60 << 16 = 3,932,160 in 16.16 fixed
    // point, while the ID below is hashed over the plain 60.
    const uint32_t rate = mode.refresh_rate > 0 ? static_cast<uint32_t>(mode.refresh_rate) : 0;
    resolution.refreshRate = rate << 16;
    resolution.resolutionID = DisplayKit::ResolutionID(resolution.width, resolution.height, rate);
    // For a single SDL mode this holds one depth. GetResolutionList ORs in the depths of the other
    // formats that share the same ID.
    resolution.depthMask = DepthBits(mode.format);
    resolution.flags = 0;
    resolution.safe = 1;
    return resolution;
}

// The SDL mode a resolution ID stands for on a display; the display's desktop mode counts as listed.
bool FindMode(int32_t displayIndex, uint32_t resolutionID, SDL_DisplayMode* found)
{
    // IDs hash only width, height and rate, so the first listed mode with a matching ID is taken,
    // whatever its pixel format.
    SDL_DisplayMode mode {};
    const int32_t count = SDL_GetNumDisplayModes(displayIndex);
    for (int32_t i = 0; i < count; ++i) {
        if (SDL_GetDisplayMode(displayIndex, i, &mode) == 0 && mode.w > 0 && mode.h > 0
            && FromMode(mode).resolutionID == resolutionID) {
            *found = mode;
            return true;
        }
    }
    // The desktop mode is tried last. This lets the mode GetResolutionList offers for a display
    // with an empty list be chosen as well.
    if (SDL_GetDesktopDisplayMode(displayIndex, &mode) == 0 && FromMode(mode).resolutionID == resolutionID) {
        *found = mode;
        return true;
    }
    return false;
}

uint32_t GetDisplayList(Rect* bounds, uint32_t capacity)
{
    if (!VideoReady())
        return 0;
    // A negative count from SDL is an error and is read as no displays.
    const int32_t count = std::max(SDL_GetNumVideoDisplays(), 0);
    // At most `capacity` rectangles are written, and none when `bounds` is null. The full count is
    // still returned, so a caller can size an array and ask again.
    for (int32_t i = 0; i < count && static_cast<uint32_t>(i) < capacity && bounds != nullptr; ++i) {
        SDL_Rect area {};
        SDL_GetDisplayBounds(i, &area);
        // SDL's x, y, w, h become left, top, right, bottom, with right = x + w and bottom = y + h
        // lying just outside the display.
        bounds[i].left = static_cast<int16_t>(area.x);
        bounds[i].top = static_cast<int16_t>(area.y);
        bounds[i].right = static_cast<int16_t>(area.x + area.w);
        bounds[i].bottom = static_cast<int16_t>(area.y + area.h);
    }
    return static_cast<uint32_t>(count);
}

// The error is preset to kParameterError, so every early return and every miss leave it set. Only
// a match clears it.
uint32_t NewScreenRef(const Rect* bounds, int32_t* error)
{
    *error = DisplayKit::kParameterError;
    if (bounds == nullptr || !VideoReady())
        return 0;
    const int32_t count = std::min(SDL_GetNumVideoDisplays(), kMaximumScreens);
    for (int32_t i = 0; i < count; ++i) {
        SDL_Rect area {};
        SDL_GetDisplayBounds(i, &area);
        // All four edges must match exactly. A rectangle that only overlaps a display is no
        // display's here, unlike in GetMaxDevice.
        if (area.x == bounds->left && area.y == bounds->top && area.x + area.w == bounds->right && area.y + area.h == bounds->bottom) {
            *error = DisplayKit::kNoError;
            // The reference is index + 1, so that 0 stays free to mean failure.
            return static_cast<uint32_t>(i + 1);
        }
    }
    return 0;
}

// References are plain display indices, so there is nothing to free.
void DisposeScreenRef(uint32_t)
{
}

int32_t GetCurrentSetting(uint32_t screen, DisplayKit::Resolution* setting)
{
    const int32_t index = DisplayIndex(screen);
    SDL_DisplayMode mode {};
    // The current setting is always the desktop mode as SDL reports it, not the mode held for a
    // blanking window.
    if (index < 0 || setting == nullptr || SDL_GetDesktopDisplayMode(index, &mode) != 0)
        return DisplayKit::kParameterError;
    *setting = FromMode(mode);
    return DisplayKit::kNoError;
}

int32_t GetResolutionList(uint32_t screen, std::vector<DisplayKit::Resolution>* list)
{
    const int32_t index = DisplayIndex(screen);
    if (index < 0 || list == nullptr)
        return DisplayKit::kParameterError;
    // The list is cleared only after the reference is checked; on a bad reference the caller's
    // list is left as it was.
    list->clear();
    const int32_t count = SDL_GetNumDisplayModes(index);
    for (int32_t i = 0; i < count; ++i) {
        SDL_DisplayMode mode {};
        // Some drivers list an empty mode; it is not a mode anyone can use.
        if (SDL_GetDisplayMode(index, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0 || DepthBits(mode.format) == 0)
            continue;
        const DisplayKit::Resolution resolution = FromMode(mode);
        // SDL lists each pixel format of a size and rate apart; the kit lists the size once with every depth.
        auto same = std::find_if(list->begin(), list->end(),
            [&](const DisplayKit::Resolution& entry) { return entry.resolutionID == resolution.resolutionID; });
        // For example, 1920×1080 at 60 Hz listed once as a 32-bit format and once as a 16-bit
        // format gives one entry with depthMask 32 | 16 = 48.
        if (same != list->end())
            same->depthMask |= resolution.depthMask;
        else
            list->push_back(resolution);
    }
    // When every listed mode was skipped, the desktop mode alone is offered. The list stays empty
    // only when even that cannot be read.
    if (list->empty()) {
        SDL_DisplayMode mode {};
        if (SDL_GetDesktopDisplayMode(index, &mode) == 0 && mode.w > 0 && mode.h > 0)
            list->push_back(FromMode(mode));
    }
    return DisplayKit::kNoError;
}

// The bits-per-pixel argument is not used; the pixel format is whichever SDL mode FindMode picks
// for the ID.
int32_t SetResolutionAndColorDepth(uint32_t screen, uint32_t resolutionID, uint32_t)
{
    const int32_t index = DisplayIndex(screen);
    SDL_DisplayMode mode {};
    if (index < 0 || !FindMode(index, resolutionID, &mode))
        return DisplayKit::kParameterError;
    ScreenState& state = screens[index];
    SDL_DisplayMode desktop {};
    // Choosing the desktop mode again releases the held mode. The blanking window then goes back
    // to desktop full screen instead of forcing a mode.
    const bool isDesktop = SDL_GetDesktopDisplayMode(index, &desktop) == 0 && FromMode(desktop).resolutionID == resolutionID;
    state.modeHeld = !isDesktop;
    state.mode = mode;
    // With no blanking window the choice is only remembered; it takes effect at the next
    // AcquireDesktop.
    if (state.blankingWindow != nullptr) {
        // The display mode is set before the full-screen state, so a switch to exclusive full
        // screen uses the held mode.
        SDL_SetWindowDisplayMode(state.blankingWindow, isDesktop ? nullptr : &state.mode);
        SDL_SetWindowFullscreen(state.blankingWindow, state.modeHeld ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return DisplayKit::kNoError;
}

int32_t AcquireDesktop(uint32_t screen, SDL_Window** window)
{
    const int32_t index = DisplayIndex(screen);
    if (index < 0 || window == nullptr)
        return DisplayKit::kParameterError;
    ScreenState& state = screens[index];
    // A screen can be captured only once at a time; it must be released before it can be acquired
    // again.
    if (state.blankingWindow != nullptr)
        return DisplayKit::kNotAvailableError;
    SDL_DisplayMode size {};
    // The window takes the held mode's size when there is one, otherwise the desktop's.
    if (state.modeHeld)
        size = state.mode;
    else if (SDL_GetDesktopDisplayMode(index, &size) != 0)
        return DisplayKit::kNotAvailableError;
    // The OpenGL buffer draws into this window, so it is made with the game's pixel format.
    GLDrawable::SetPixelFormat(false);
    // Made full screen from the start: on X11 each later change of state waits for the window manager's answer.
    SDL_Window* blanking = SDL_CreateWindow("Kestrova", SDL_WINDOWPOS_CENTERED_DISPLAY(index), SDL_WINDOWPOS_CENTERED_DISPLAY(index),
        size.w, size.h, SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | (state.modeHeld ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP));
    if (blanking == nullptr)
        return DisplayKit::kNotAvailableError;
    SDL_DisplayMode current {};
    // When SDL makes an exclusive full-screen window, it may pick a mode of the right size but
    // another refresh rate. The held mode is then set again so its rate is used.
    if (state.modeHeld && SDL_GetWindowDisplayMode(blanking, &current) == 0 && current.refresh_rate != state.mode.refresh_rate)
        SDL_SetWindowDisplayMode(blanking, &state.mode);
    // Recorded so that SetResolutionAndColorDepth can change the window's mode and ReleaseDesktop
    // can destroy it. The caller receives the window but does not destroy it.
    state.blankingWindow = blanking;
    *window = blanking;
    return DisplayKit::kNoError;
}

int32_t ReleaseDesktop(uint32_t screen)
{
    const int32_t index = DisplayIndex(screen);
    if (index < 0 || screens[index].blankingWindow == nullptr)
        return DisplayKit::kParameterError;
    SDL_Window* blanking = screens[index].blankingWindow;
    screens[index].blankingWindow = nullptr;
    // The OpenGL context is first released from the window, so it is not left current on a
    // destroyed window.
    if (SDL_GL_GetCurrentWindow() == blanking)
        SDL_GL_MakeCurrent(blanking, nullptr);
    SDL_DestroyWindow(blanking);
    return DisplayKit::kNoError;
}

int32_t GetGamma(uint32_t screen)
{
    // Gamma is never changed, so reading it only checks that the reference names a display.
    return DisplayIndex(screen) >= 0 ? DisplayKit::kNoError : DisplayKit::kParameterError;
}

uint32_t GetMaxDevice(const Rect* bounds)
{
    if (bounds == nullptr || !VideoReady())
        return 0;
    const int32_t count = std::min(SDL_GetNumVideoDisplays(), kMaximumScreens);
    int64_t bestArea = 0;
    uint32_t best = 0;
    for (int32_t i = 0; i < count; ++i) {
        SDL_Rect area {};
        SDL_GetDisplayBounds(i, &area);
        // The overlap is computed in 64 bits. With displays spanning x 0..1920 and 1920..3840 and
        // a rectangle spanning 1800..2400, the overlap widths are 120 and 480, so the second
        // display wins at equal height.
        const int64_t width = std::min<int64_t>(area.x + area.w, bounds->right) - std::max<int64_t>(area.x, bounds->left);
        const int64_t height = std::min<int64_t>(area.y + area.h, bounds->bottom) - std::max<int64_t>(area.y, bounds->top);
        // Only a strictly larger area replaces the best, so on a tie the lower display index is
        // kept.
        if (width > 0 && height > 0 && width * height > bestArea) {
            bestArea = width * height;
            best = static_cast<uint32_t>(i + 1);
        }
    }
    // 0 when the rectangle overlaps no display.
    return best;
}

bool QueryRenderer(uint32_t device, DisplayKit::Renderer* renderer)
{
    // One OpenGL driver serves every display of an X screen or a Wayland session.
    return DisplayIndex(device) >= 0 && GLDrawable::QueryRenderer(renderer);
}

int32_t GetWindowLevel(SDL_Window* window, int32_t* level)
{
    if (window == nullptr || level == nullptr)
        return DisplayKit::kParameterError;
    *level = (SDL_GetWindowFlags(window) & SDL_WINDOW_ALWAYS_ON_TOP) != 0 ? 1 : 0;
    return DisplayKit::kNoError;
}

int32_t SetWindowLevel(SDL_Window* window, int32_t level)
{
    if (window == nullptr)
        return DisplayKit::kParameterError;
    // Any positive level means always on top; 0 and negative levels mean normal.
    SDL_SetWindowAlwaysOnTop(window, level > 0 ? SDL_TRUE : SDL_FALSE);
    return DisplayKit::kNoError;
}

int32_t MaximumWindowLevel()
{
    return 1;
}

uint32_t CurrentKeyModifiers()
{
    // Under X11 the held keys are asked of the X server, so they are known even when no game
    // window has the focus.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && strcmp(driver, "x11") == 0)
        return X11HeldModifiers();
    // Elsewhere only what SDL has seen since a window had the focus is known.
    SDL_PumpEvents();
    const SDL_Keymod modifiers = SDL_GetModState();
    uint32_t mask = 0;
    // Left Alt maps to option, right Alt to right option, and either GUI key to command. Shift and
    // Control are not reported.
    if ((modifiers & KMOD_LALT) != 0)
        mask |= 0x0800;
    if ((modifiers & KMOD_RALT) != 0)
        mask |= 0x4000;
    if ((modifiers & KMOD_GUI) != 0)
        mask |= 0x0100;
    return mask;
}

bool CanShowDialogs()
{
    // VideoReady runs first, so SDL's video is started before the dialog code is asked.
    return VideoReady() && SelectionDialog::CanShowDialogs();
}

} // namespace

// Each value contributes four bytes, twelve in all. The ID ignores the pixel format, so every
// format of one size and rate shares it.
uint32_t DisplayKit::ResolutionID(uint32_t width, uint32_t height, uint32_t refreshRate)
{
    // FNV-1a over the three values, byte by byte from the lowest: the same mode has the same ID in every run.
    uint32_t hash = 2166136261u;
    for (const uint32_t value : { width, height, refreshRate }) {
        for (int32_t shift = 0; shift < 32; shift += 8) {
            hash ^= (value >> shift) & 0xFFu;
            hash *= 16777619u;
        }
    }
    return hash;
}

// Filled by an immediately invoked lambda. Building the table makes no SDL call, so SDL starts
// only with the first kit call.
const DisplayKit DisplayKit::sdl = [] {
    DisplayKit kit;
    kit.getDisplayList = GetDisplayList;
    kit.newScreenRef = NewScreenRef;
    kit.disposeScreenRef = DisposeScreenRef;
    kit.getCurrentSetting = GetCurrentSetting;
    kit.getResolutionList = GetResolutionList;
    kit.setResolutionAndColorDepth = SetResolutionAndColorDepth;
    kit.acquireDesktop = AcquireDesktop;
    kit.releaseDesktop = ReleaseDesktop;
    kit.getGamma = GetGamma;
    kit.getMaxDevice = GetMaxDevice;
    kit.queryRenderer = QueryRenderer;
    kit.getWindowLevel = GetWindowLevel;
    kit.setWindowLevel = SetWindowLevel;
    kit.maximumWindowLevel = MaximumWindowLevel;
    kit.currentKeyModifiers = CurrentKeyModifiers;
    kit.canShowDialogs = CanShowDialogs;
    // The selection dialog entry points straight at SelectionDialog::Run, with no wrapper.
    kit.runSelectionDialog = SelectionDialog::Run;
    return kit;
}();
