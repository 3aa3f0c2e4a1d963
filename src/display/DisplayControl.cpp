// The displays and their modes: the hardware snapshot, the working tables, and finalising a selection.
#include "display/DisplayControl.h"

#include "display/GLBuffer.h"
#include "foundation/Logger.h"
#include "foundation/MPreferences.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

// The program's one instance, built during static initialisation; its constructor publishes it
// through displayControl.
DisplayControl displayControl;
// This constant null is set before any dynamic initialisation, so it never overwrites the
// constructor's assignment.
DisplayControl* DisplayControl::displayControl = nullptr;
ControlWindow* DisplayControl::displayControlWindow = nullptr;
bool DisplayControl::userSelectedQuit = false;

DisplayControl::DisplayControl()
{
    displayControl = this;
}

bool DisplayControl::Initialize(uint32_t width, uint32_t height)
{
    LOG_FUNCTION();
    // The GLBuffer and MPreferences singletons must exist before this call; if either is missing,
    // the call fails before any field is changed.
    glBuffer = GLBuffer::glBuffer;
    if (glBuffer == nullptr) {
        LOG_MESSAGE("The GLBuffer singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    preferences = MPreferences::preferences;
    if (preferences == nullptr) {
        LOG_MESSAGE("The MPreferences singleton pointer could not be obtained.");
        return LOG_FAILURE(false);
    }
    // Sizes below the smallest game area are refused before any field changes. An accepted size
    // becomes both the minimum and the current game size, and IsUsable and ChooseModes test modes
    // against the minimum.
    if (width < kSmallestGameWidth) {
        LOG_VALUE("The new game area width is %d.", width);
        LOG_VALUE("The minimum allowed is %d.", kSmallestGameWidth);
        return LOG_FAILURE(false);
    }
    if (height < kSmallestGameHeight) {
        LOG_VALUE("The new game area height is %d.", height);
        LOG_VALUE("The minimum allowed is %d.", kSmallestGameHeight);
        return LOG_FAILURE(false);
    }
    minimumGameWidth = width;
    gameWidth = width;
    minimumGameHeight = height;
    gameHeight = height;
    LOG_VALUE("The new game area width is  %d.", width);
    LOG_VALUE("The new game area height is %d.", height);
    LOG_MESSAGE("Building the display information.");
    if (!BuildDisplayInformation()) {
        LOG_MESSAGE("Building the display information failed!");
        return LOG_FAILURE(false);
    }
    // The direct-display functions are looked up only once and only on that system; a failed
    // lookup still lets Initialize succeed.
    if (!directDisplayFunctionsLoaded && RunningOnCarbonX())
        LoadDirectDisplayFunctionPointers();
    initialized = true;
    LOG_RETURN(true);
}

bool DisplayControl::IsUsable(const DisplayKit::Resolution& resolution) const
{
    // A mode is kept only when it covers the minimum game area and offers 16- or 32-bit depth: a
    // depth mask of 8 alone is refused, while 24 (8 and 16) is kept.
    return resolution.width >= minimumGameWidth && resolution.height >= minimumGameHeight
        && (resolution.depthMask & (16 | 32)) != 0;
}

void DisplayControl::LogResolution(uint32_t index, const DisplayKit::Resolution& resolution) const
{
    LOG_VALUE("  Resolution: %d", index);
    LOG_VALUE("    ID     = %d", resolution.resolutionID);
    LOG_VALUE("    Width  = %d", resolution.width);
    LOG_VALUE("    Height = %d", resolution.height);
    // The depth mask holds one bit per depth (8, 16 and 32), so the named cases are their sums,
    // e.g. 56 = 8 + 16 + 32.
    switch (resolution.depthMask) {
    case 8:
        LOG_MESSAGE("    Depth  = 8 bits.");
        break;
    case 24:
        LOG_MESSAGE("    Depth  = 8 and 16 bits.");
        break;
    case 40:
        LOG_MESSAGE("    Depth  = 8 and 32 bits.");
        break;
    case 48:
        LOG_MESSAGE("    Depth  = 16 and 32 bits.");
        break;
    case 56:
        LOG_MESSAGE("    Depth  = 8, 16 and 32 bits.");
        break;
    default:
        LOG_VALUE("    Depth  = %d bits.", resolution.depthMask);
        break;
    }
    LOG_VALUE("    Safe   = %d", resolution.safe);
    LOG_VALUE("    Flags  = %d", resolution.flags);
    // Only the upper 16 bits are logged: 3932160 >> 16 = 60.
    LOG_VALUE("    Rate   = %d", resolution.refreshRate >> 16);
    LOG_MESSAGE("");
}

bool DisplayControl::BuildDisplayInformation()
{
    LOG_FUNCTION();
    // Everything is reset except the game size, which survives a rebuild; no display or mode is
    // selected afterwards.
    const uint32_t keptWidth = displayInformation.gameWidth;
    const uint32_t keptHeight = displayInformation.gameHeight;
    displayInformation = DisplayInformation {};
    displayInformation.selectedDisplay = kNoSelection;
    displayInformation.selectedMode = kNoSelection;
    displayInformation.gameWidth = keptWidth;
    displayInformation.gameHeight = keptHeight;

    Rect list[kMaximumDisplays] {};
    const uint32_t found = kit->getDisplayList(list, kMaximumDisplays);
    // Displays past the table are dropped, and this is logged.
    const uint32_t count = std::min(found, kMaximumDisplays);
    if (found > kMaximumDisplays)
        LOG_VALUE("Only the first %d displays are used.", kMaximumDisplays);
    displayInformation.numberOfDisplays = count;

    std::vector<DisplayKit::Resolution> resolutions;
    for (uint32_t d = 0; d < count; ++d) {
        int32_t error = 0;
        const uint32_t screen = kit->newScreenRef(&list[d], &error);
        // A display whose screen reference cannot be made keeps zero modes but still counts.
        if (screen == 0)
            continue;
        DisplayKit::Resolution current;
        // A failed read of the current setting ends the whole build after releasing the reference;
        // displays already handled keep their modes.
        if (kit->getCurrentSetting(screen, &current) != DisplayKit::kNoError) {
            kit->disposeScreenRef(screen);
            LOG_MESSAGE("Couldn't get the current screen setting.");
            return LOG_FAILURE(false);
        }
        resolutions.clear();
        kit->getResolutionList(screen, &resolutions);
        SnapshotDisplay& display = displayInformation.displays[d];
        bool capped = false;
        for (uint32_t i = 0; i < resolutions.size(); ++i) {
            const DisplayKit::Resolution& resolution = resolutions[i];
            LogResolution(i, resolution);
            if (!IsUsable(resolution))
                continue;
            // Once the table is full, later usable modes are skipped and reported once after the
            // loop.
            if (display.modeCount >= kMaximumModes) {
                capped = true;
                continue;
            }
            SnapshotMode& mode = display.modes[display.modeCount++];
            mode.resolutionID = resolution.resolutionID;
            mode.width = resolution.width;
            mode.height = resolution.height;
            // The refresh rate keeps the high 16 bits, and each flag becomes 0 or 1: flag bit 1
            // marks stretched and bit 4 marks interlaced.
            mode.refreshRate = resolution.refreshRate >> 16;
            mode.has16Bit = (resolution.depthMask & 16) != 0 ? 1 : 0;
            mode.has32Bit = (resolution.depthMask & 32) != 0 ? 1 : 0;
            mode.isSafe = resolution.safe != 0 ? 1 : 0;
            mode.isStretched = (resolution.flags & 1) != 0 ? 1 : 0;
            mode.interlaced = (resolution.flags & 4) != 0 ? 1 : 0;
        }
        if (capped)
            LOG_VALUE("Only the first %d usable modes of the display are used.", kMaximumModes);
        kit->disposeScreenRef(screen);
    }
    LOG_MESSAGE("Built display information successfully.");
    LOG_RETURN(true);
}

bool DisplayControl::CollectDisplayInformation()
{
    LOG_FUNCTION();
    LOG_MESSAGE("Zeroing display parameters.");
    // Every display record is cleared first, so no mode or note from an earlier collection
    // survives.
    numberOfDisplays = 0;
    for (Display& display : displays)
        display = Display {};

    LOG_MESSAGE("Getting list of displays.");
    const uint32_t found = kit->getDisplayList(displayList, kMaximumDisplays);
    numberOfDisplays = std::min(found, kMaximumDisplays);
    LOG_VALUE("Got the list of %d displays.", numberOfDisplays);
    // No display at all fails the collection; otherwise the first kMaximumDisplays are used.
    if (numberOfDisplays == 0) {
        LOG_VALUE("Got number of displays as %d.", 0);
        return LOG_FAILURE(false);
    }
    if (found > kMaximumDisplays)
        LOG_VALUE("Only the first %d displays are used.", kMaximumDisplays);

    mainDisplay = 0;
    bool mainFound = false;
    std::vector<DisplayKit::Resolution> resolutions;
    for (uint32_t d = 0; d < numberOfDisplays; ++d) {
        LOG_MESSAGE("");
        LOG_VALUE("Handling display %d", d);
        Display& display = displays[d];
        const Rect& bounds = displayList[d];
        display.left = bounds.left;
        display.right = bounds.right;
        display.top = bounds.top;
        display.bottom = bounds.bottom;
        // A rectangle with right below left, or bottom above top, gives size 0 rather than
        // wrapping in the unsigned field.
        display.width = static_cast<uint32_t>(std::max(bounds.right - bounds.left, 0));
        display.height = static_cast<uint32_t>(std::max(bounds.bottom - bounds.top, 0));
        // The desktop is the union of all display rectangles, and display 0 seeds it.
        if (d == 0) {
            desktopLeft = bounds.left;
            desktopRight = bounds.right;
            desktopTop = bounds.top;
            desktopBottom = bounds.bottom;
        } else {
            desktopLeft = std::min(desktopLeft, bounds.left);
            desktopRight = std::max(desktopRight, bounds.right);
            desktopTop = std::min(desktopTop, bounds.top);
            desktopBottom = std::max(desktopBottom, bounds.bottom);
        }
        // The main display is the first one whose top-left corner is the origin, or display 0 when
        // none is.
        if (!mainFound && bounds.left == 0 && bounds.top == 0) {
            mainDisplay = d;
            mainFound = true;
        }

        int32_t error = 0;
        const uint32_t screen = kit->newScreenRef(&bounds, &error);
        if (screen != 0) {
            DisplayKit::Resolution current;
            if (kit->getCurrentSetting(screen, &current) != DisplayKit::kNoError) {
                kit->disposeScreenRef(screen);
                LOG_MESSAGE("Couldn't get the current screen setting.");
                return LOG_FAILURE(false);
            }
            // The current setting is kept so that currentModeIndex can later find it among the
            // sorted modes.
            display.currentDepth = current.depthMask;
            display.currentRefreshRate = current.refreshRate >> 16;
            display.currentResolutionID = current.resolutionID;
            resolutions.clear();
            kit->getResolutionList(screen, &resolutions);
            bool capped = false;
            for (uint32_t i = 0; i < resolutions.size(); ++i) {
                const DisplayKit::Resolution& resolution = resolutions[i];
                LogResolution(i, resolution);
                if (!IsUsable(resolution))
                    continue;
                if (display.modeCount >= kMaximumModes) {
                    capped = true;
                    continue;
                }
                // The display's 16- and 32-bit flags summarise only the modes that made it into
                // the table.
                if ((resolution.depthMask & 16) != 0)
                    display.has16BitModes = true;
                if ((resolution.depthMask & 32) != 0)
                    display.has32BitModes = true;
                Mode& mode = display.modes[display.modeCount++];
                mode.resolutionID = resolution.resolutionID;
                mode.width = resolution.width;
                mode.height = resolution.height;
                mode.refreshRate = resolution.refreshRate >> 16;
                mode.depth = 0;
                mode.has16Bit = resolution.depthMask & 16;
                mode.has32Bit = resolution.depthMask & 32;
                mode.isSafe = resolution.safe != 0 ? 1 : 0;
                mode.isStretched = resolution.flags & 1;
            }
            if (capped)
                LOG_VALUE("Only the first %d usable modes of the display are used.", kMaximumModes);
            kit->disposeScreenRef(screen);
        }

        // A display without a device handle keeps its modes but gets no renderer information.
        const uint32_t device = kit->getMaxDevice(&bounds);
        if (device == 0) {
            LOG_VALUE("Could not get graphics device handle for display %d.", d + 1);
        } else {
            LOG_MESSAGE("Reporting error for aglQueryRendererInfo call.");
            if (glBuffer != nullptr)
                glBuffer->ReportAGLError();
            DisplayKit::Renderer renderer;
            if (kit->queryRenderer(device, &renderer)) {
                if (!display.accelerated)
                    snprintf(display.rendererNote, sizeof(display.rendererNote), "Another renderer (0x%08X) is available", renderer.rendererID);
                if (renderer.accelerated) {
                    display.accelerated = true;
                    // The value is divided twice by 1024 and truncated: 268435456 gives 256.
                    display.videoMemory = static_cast<uint32_t>(renderer.videoMemory / 1024 / 1024);
                }
            }
        }
    }

    for (uint32_t d = 0; d < numberOfDisplays; ++d) {
        Display& display = displays[d];
        if (display.modeCount < 2)
            continue;
        // Exchange passes until one exchanges nothing: ascending width, then height, unstretched first, and
        // otherwise the kit's order.
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (uint32_t k = 0; k + 1 < display.modeCount; ++k) {
                const Mode& first = display.modes[k];
                const Mode& second = display.modes[k + 1];
                // Example: 1024x768, 640x480 stretched, 640x480 sorts to 640x480, 640x480
                // stretched, 1024x768. Equal modes never swap, so the order stays stable.
                const bool swap = second.width < first.width || (second.width == first.width && second.height < first.height)
                    || (second.width == first.width && second.height == first.height && first.isStretched != 0 && second.isStretched == 0);
                if (swap) {
                    std::swap(display.modes[k], display.modes[k + 1]);
                    exchanged = true;
                }
            }
        }
    }

    desktopWidth = static_cast<uint16_t>(desktopRight - desktopLeft);
    desktopHeight = static_cast<uint16_t>(desktopBottom - desktopTop);
    // ChooseModes indexes into the sorted tables, so it must run after the sort, as must the
    // search for the current mode below.
    ChooseModes();
    for (uint32_t d = 0; d < numberOfDisplays; ++d) {
        Display& display = displays[d];
        // This falls back to mode 0 when the current resolution ID is not among the kept modes,
        // for instance when that resolution is below the minimum size.
        display.currentModeIndex = 0;
        for (uint32_t k = 0; k < display.modeCount; ++k) {
            if (display.modes[k].resolutionID == display.currentResolutionID) {
                display.currentModeIndex = k;
                break;
            }
        }
    }
    LOG_MESSAGE("Got all display parameters.");
    LOG_RETURN(true);
}

void DisplayControl::ChooseModes()
{
    // The minimum game area, not the current game size, decides which modes count.
    const uint32_t w = minimumGameWidth;
    const uint32_t h = minimumGameHeight;
    for (uint32_t d = 0; d < numberOfDisplays; ++d) {
        Display& display = displays[d];
        const int32_t n = static_cast<int32_t>(display.modeCount);
        const Mode* modes = display.modes;
        auto covers = [&](int32_t k) { return modes[k].width >= w && modes[k].height >= h; };
        auto exact = [&](int32_t k) { return modes[k].width == w && modes[k].height == h; };
        // True when mode k is the last of its width and height, but never for the final mode.
        // Because the sort puts unstretched modes first, an unstretched mode that ends its group
        // belongs to a size with no stretched mode.
        auto endsGroup = [&](int32_t k) {
            return k != n - 1 && (modes[k + 1].width != modes[k].width || modes[k + 1].height != modes[k].height);
        };
        // The first mode from `from` on that covers the minimum, is unstretched and is the last of its size.
        auto firstGoodFrom = [&](int32_t from) {
            for (int32_t k = from; k < n; ++k) {
                if (covers(k) && modes[k].isStretched == 0 && endsGroup(k))
                    return k;
            }
            return -1;
        };

        // The default is the first safe mode, or -1 when none is safe.
        display.chosenMode = -1;
        for (int32_t k = 0; k < n; ++k) {
            if (modes[k].isSafe != 0) {
                display.chosenMode = k;
                break;
            }
        }
        if (n == 0)
            continue;
        if (n >= 2) {
            int32_t j = -1;
            bool stretchedExact = false;
            // The last mode is never checked for an exact match. j is the first exact one, and any
            // stretched exact mode makes the choice move on.
            for (int32_t k = 0; k <= n - 2; ++k) {
                if (exact(k)) {
                    if (j < 0)
                        j = k;
                    if (modes[k].isStretched != 0)
                        stretchedExact = true;
                }
            }
            // Example with minimum 800x600 and sorted modes 640x480, 800x600, 800x600 stretched,
            // 1024x768, 1280x1024: j is 1, and the stretched 800x600 sets stretchedExact.
            // firstGoodFrom(2) skips the stretched mode and picks 1024x768 at index 3. Had the
            // list ended at 1024x768, no mode would qualify and j would be kept.
            if (j >= 0) {
                if (stretchedExact) {
                    const int32_t better = firstGoodFrom(j + 1);
                    display.chosenMode = better >= 0 ? better : j;
                } else {
                    display.chosenMode = j;
                }
                continue;
            }
        }
        // Without an exact size, the first unstretched covering mode that ends its group wins; if
        // none does, the safe default above stays.
        if (const int32_t good = firstGoodFrom(0); good >= 0)
            display.chosenMode = good;
    }
}

bool DisplayControl::FinalizeSettings()
{
    LOG_FUNCTION();
    // A stored record may hold both; running in a window never takes a full-screen context.
    if (runInWindow)
        useFullScreen = false;
    // A full-screen run changes resolution unless told to keep the current one, and always
    // captures the display; both progress flags start false.
    needResolutionChange = !runInWindow && !useCurrentResolution;
    resolutionChanged = false;
    needCapture = !runInWindow;
    displayCaptured = false;
    // The 16-bit flag alone decides the depth; any other setting gives 32.
    colorDepth = use16BitGraphics ? 16 : 32;
    // The selection is checked against the collected displays before its bounds are read.
    if (selectedDisplay >= numberOfDisplays) {
        LOG_VALUE("Could not get graphics display handle for selected display %d.", selectedDisplay);
        return LOG_FAILURE(false);
    }
    const Display& display = displays[selectedDisplay];
    selectedDisplayBounds.left = display.left;
    selectedDisplayBounds.right = display.right;
    selectedDisplayBounds.top = display.top;
    selectedDisplayBounds.bottom = display.bottom;
    // This is the device found for the selected display's rectangle; a result of 0 fails the call
    // after the bounds are already stored.
    selectedDevice = kit->getMaxDevice(&selectedDisplayBounds);
    if (selectedDevice == 0) {
        LOG_VALUE("Could not get graphics display handle for selected display %d.", selectedDisplay);
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

const DisplayControl::Mode* DisplayControl::SelectedMode() const
{
    // Both limits are tested, so an out-of-range display or mode gives null instead of an index
    // into the tables.
    if (selectedDisplay >= numberOfDisplays || selectedDisplay >= kMaximumDisplays)
        return nullptr;
    const Display& display = displays[selectedDisplay];
    return selectedMode < display.modeCount ? &display.modes[selectedMode] : nullptr;
}

bool DisplayControl::LoadDirectDisplayFunctionPointers()
{
    LOG_FUNCTION();
    // Capturing every display through functions looked up by name at run time has no counterpart here (and no
    // library is ever loaded by a constructed name); the selected display is captured by its blanking window.
    LOG_MESSAGE("Not running on MacOS X so DirectDisplay API cannot be loaded.");
    return LOG_FAILURE(false);
}

void DisplayControl::ReleaseDirectDisplayFunctionPointers()
{
    directDisplayFunctionsLoaded = false;
}

bool DisplayControl::CleanUp()
{
    LOG_FUNCTION();
    // The pointers are released only when loaded, under the same system check as Initialize.
    if (directDisplayFunctionsLoaded && RunningOnCarbonX())
        ReleaseDirectDisplayFunctionPointers();
    LOG_RETURN(true);
}
