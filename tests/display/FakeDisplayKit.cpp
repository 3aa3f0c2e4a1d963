// Test helper: a display kit over made-up hardware, so the display code can be tried on any displays and modes.
#include "FakeDisplayKit.h"

#include <algorithm>

namespace displaytest {

namespace {

// These are file-scope pointers because the kit's table holds plain function pointers that cannot
// capture anything. The constructor sets them and the destructor clears them.
FakeHardware* hardware = nullptr;
const FakeDisplayKit* answeringKit = nullptr;

// Screen references are 1-based indexes into `hardware->displays`. With two displays, reference 2
// gives displays[1], while 0 and 3 give null.
const FakeDisplay* Screen(uint32_t screen)
{
    if (hardware == nullptr || screen == 0 || screen > hardware->displays.size())
        return nullptr;
    return &hardware->displays[screen - 1];
}

// At most `capacity` bounds are copied, but the full count is returned, so a caller can tell that
// its array was too small.
uint32_t GetDisplayList(Rect* bounds, uint32_t capacity)
{
    for (uint32_t i = 0; i < hardware->displays.size() && i < capacity; ++i)
        bounds[i] = hardware->displays[i].bounds;
    return static_cast<uint32_t>(hardware->displays.size());
}

// The first display whose bounds equal `*bounds` and whose reference is not set to fail gets
// reference i + 1. When no display matches, the result is 0 with a parameter error.
uint32_t NewScreenRef(const Rect* bounds, int32_t* error)
{
    for (uint32_t i = 0; i < hardware->displays.size(); ++i) {
        const FakeDisplay& display = hardware->displays[i];
        if (display.bounds == *bounds && !display.screenRefFails) {
            *error = DisplayKit::kNoError;
            return i + 1;
        }
    }
    *error = DisplayKit::kParameterError;
    return 0;
}

void DisposeScreenRef(uint32_t)
{
}

int32_t GetCurrentSetting(uint32_t screen, DisplayKit::Resolution* setting)
{
    const FakeDisplay* display = Screen(screen);
    if (display == nullptr || display->currentSettingFails)
        return DisplayKit::kParameterError;
    *setting = display->current;
    return DisplayKit::kNoError;
}

int32_t GetResolutionList(uint32_t screen, std::vector<DisplayKit::Resolution>* list)
{
    const FakeDisplay* display = Screen(screen);
    if (display == nullptr)
        return DisplayKit::kParameterError;
    *list = display->modes;
    return DisplayKit::kNoError;
}

// Every requested ID is recorded in order, even when the scripted result is a failure.
int32_t SetResolutionAndColorDepth(uint32_t, uint32_t resolutionID, uint32_t)
{
    hardware->resolutionChanges.push_back(resolutionID);
    return hardware->setResolutionResult;
}

// No window is ever handed back. `acquired` counts only successful acquisitions, while `released`
// counts every call.
int32_t AcquireDesktop(uint32_t, SDL_Window** window)
{
    *window = nullptr;
    if (hardware->acquireResult == DisplayKit::kNoError)
        ++hardware->acquired;
    return hardware->acquireResult;
}

int32_t ReleaseDesktop(uint32_t)
{
    ++hardware->released;
    return DisplayKit::kNoError;
}

int32_t GetGamma(uint32_t)
{
    return hardware->gammaResult;
}

// Only the first display with matching bounds is considered. It yields device i + 1 if it has a
// device and 0 otherwise, and the search does not go on to later displays.
uint32_t GetMaxDevice(const Rect* bounds)
{
    for (uint32_t i = 0; i < hardware->displays.size(); ++i) {
        if (hardware->displays[i].bounds == *bounds)
            return hardware->displays[i].hasDevice ? i + 1 : 0;
    }
    return 0;
}

// Device numbers use the same 1-based scheme as screen references.
bool QueryRenderer(uint32_t device, DisplayKit::Renderer* renderer)
{
    const FakeDisplay* display = Screen(device);
    if (display == nullptr || !display->hasRenderer)
        return false;
    *renderer = display->renderer;
    return true;
}

int32_t GetWindowLevel(SDL_Window*, int32_t* level)
{
    *level = hardware->windowLevel;
    return DisplayKit::kNoError;
}

int32_t SetWindowLevel(SDL_Window*, int32_t level)
{
    hardware->windowLevel = level;
    return DisplayKit::kNoError;
}

int32_t MaximumWindowLevel()
{
    return 1;
}

uint32_t CurrentKeyModifiers()
{
    return hardware->modifiers;
}

bool CanShowDialogs()
{
    return hardware->canShowDialogs;
}

// Every call is counted, even when no dialog is scripted and the call answers false.
bool RunSelectionDialog(const char* title, ControlWindow* controls, const ScreenMap* map, const SelectionDialog::Callbacks* callbacks)
{
    ++hardware->dialogsRun;
    return hardware->dialog ? hardware->dialog(title, controls, map, callbacks) : false;
}

} // namespace

FakeDisplayKit::FakeDisplayKit(FakeHardware& newHardware)
{
    hardware = &newHardware;
    // Only the most recently built kit clears the shared state when destroyed. If kit A is built
    // and then kit B, destroying A leaves B answering.
    answeringKit = this;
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
    kit.runSelectionDialog = RunSelectionDialog;
}

FakeDisplayKit::~FakeDisplayKit()
{
    if (answeringKit == this) {
        hardware = nullptr;
        answeringKit = nullptr;
    }
}

DisplayKit::Resolution Mode(uint32_t width, uint32_t height, uint32_t rate, uint32_t depthMask, bool safe, bool stretched)
{
    DisplayKit::Resolution mode;
    mode.width = width;
    mode.height = height;
    // The rate is stored in 16.16 fixed point: 60 Hz becomes 60 << 16 = 3932160.
    mode.refreshRate = rate << 16;
    mode.depthMask = depthMask;
    mode.safe = safe ? 1 : 0;
    mode.flags = stretched ? 1 : 0;
    // A stretched twin of a size and rate is another mode with its own ID.
    mode.resolutionID = DisplayKit::ResolutionID(width, height, rate) ^ (stretched ? 0x00005A5Au : 0u);
    return mode;
}

FakeDisplay Display(int16_t left, int16_t top, std::vector<DisplayKit::Resolution> modes, bool accelerated)
{
    FakeDisplay display;
    // With no modes, bounds and the current setting come from a default 1024x768 mode, and the
    // mode list stays empty.
    const DisplayKit::Resolution first = modes.empty() ? Mode(1024, 768) : modes.front();
    // Rect fields run top, left, bottom, right. Display(1024, 0, {Mode(1280, 1024)}) gives top 0,
    // left 1024, bottom 1024, right 2304.
    display.bounds = Rect { top, left, static_cast<int16_t>(top + first.height), static_cast<int16_t>(left + first.width) };
    display.current = first;
    // The current setting always reports a depth mask of 32, whatever mask the first mode offers.
    display.current.depthMask = 32;
    display.modes = std::move(modes);
    display.renderer.rendererID = 0x00021A04;
    display.renderer.accelerated = accelerated;
    // 64 MiB of video memory, and the same amount reported as texture memory.
    display.renderer.videoMemory = 64ull * 1024 * 1024;
    display.renderer.textureMemory = display.renderer.videoMemory;
    return display;
}

} // namespace displaytest
