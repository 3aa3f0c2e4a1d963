// The stored display selection (preference 4000): whether the user must choose again, storing, restoring, defaults.
#include "display/DisplayControl.h"

#include "foundation/Logger.h"
#include "foundation/MPreferences.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {

// The modifier keys held now; $KESTROVA_SELECT_DISPLAY=1 counts as the option key (no key can be read on some
// desktops before a window has the focus).
uint32_t HeldModifiers(const DisplayKit* kit)
{
    // A kit without a key-reading function reports no modifiers, so only the environment variable
    // can then set the option key.
    uint32_t modifiers = kit->currentKeyModifiers != nullptr ? kit->currentKeyModifiers() : 0;
    const char* setting = getenv("KESTROVA_SELECT_DISPLAY");
    // Only the exact value "1" counts; "true" or "01" leave the modifiers unchanged.
    if (setting != nullptr && strcmp(setting, "1") == 0)
        modifiers |= DisplayControl::kOptionKey;
    return modifiers;
}

} // namespace

// Returns true when the user must choose a display. That is so for a held option, right option or
// command key, a missing store or record, a record that cannot be read or has another size, or a
// current snapshot that differs from the stored one. As a side effect it sets
// savedDisplayInformation either to a view of the stored bytes or to null, and
// SetParametersFromSavedInformation relies on that.
bool DisplayControl::NeedToSelectDisplay()
{
    LOG_FUNCTION();
    LOG_MESSAGE("Checking to see if display selection is needed.");
    const uint32_t modifiers = HeldModifiers(kit);
    LOG_VALUE("The modifiers are currently %d.", modifiers);
    if ((modifiers & kOptionKey) != 0) {
        LOG_MESSAGE("Holding down the option key.");
        LOG_RETURN(true);
    }
    if ((modifiers & kRightOptionKey) != 0) {
        LOG_MESSAGE("Holding down the right option key.");
        LOG_RETURN(true);
    }
    if ((modifiers & kCommandKey) != 0) {
        LOG_MESSAGE("Holding down the command key.");
        LOG_RETURN(true);
    }
    // A missing preferences store is treated like a missing record, so the user is asked instead
    // of the call failing.
    if (preferences == nullptr || !preferences->ResourceExists(kPreferenceID)) {
        LOG_MESSAGE("No preferences information can be found for display selection.");
        LOG_RETURN(true);
    }
    uint32_t size = 0;
    const uint8_t* data = preferences->GetPreferenceResource(kPreferenceID, &size);
    if (data == nullptr) {
        savedDisplayInformation = nullptr;
        LOG_MESSAGE("Unable to extract the display information from the preferences file.");
        return LOG_FAILURE(true);
    }
    // Only a record of exactly sizeof(DisplayInformation), 147,572 bytes, is viewed. A record of
    // any other length would put every field after the header in the wrong place, so it forces a
    // new choice instead.
    if (size != sizeof(DisplayInformation)) {
        savedDisplayInformation = nullptr;
        LOG_VALUE("The size of the saved DisplayInformation was %d bytes.", size);
        LOG_VALUE("The size of the new   DisplayInformation is  %d byutes.", sizeof(DisplayInformation));
        return LOG_FAILURE(true);
    }
    // The view reads the store's bytes in place. It stays usable only until the record is deleted
    // or replaced, which is why SaveDisplayInformation clears it first.
    savedDisplayInformation = RecordLayout::View<DisplayInformation>(std::span<const uint8_t>(data, size));
    // The comparison reads displayInformation, so the current snapshot must be filled before this
    // call; an empty one counts as changed.
    if (DisplaysHaveChanged()) {
        LOG_MESSAGE("Display information has changed to manual selection is necessary.");
        LOG_RETURN(true);
    }
    LOG_MESSAGE("Manual selection of the display is not necessary.");
    LOG_RETURN(false);
}

// Decides whether the stored snapshot still matches the current one. Zero current displays or no
// stored view count as changed. After that come the display counts, each display's mode count, and
// then every compared field of every mode. Only the snapshots are compared, never the selection
// header.
bool DisplayControl::DisplaysHaveChanged()
{
    LOG_FUNCTION();
    const DisplayInformation& current = displayInformation;
    if (current.numberOfDisplays == 0) {
        LOG_MESSAGE("There is no current display information to compare to so displays have changed.");
        LOG_RETURN(true);
    }
    if (savedDisplayInformation == nullptr) {
        LOG_MESSAGE("There is no saved display information to compare to so displays have changed.");
        LOG_RETURN(true);
    }
    const DisplayInformation& saved = *savedDisplayInformation;
    if (current.numberOfDisplays != saved.numberOfDisplays) {
        LOG_VALUE("Number of current displays: %d", current.numberOfDisplays);
        LOG_VALUE("Number of saved displays:   %d", saved.numberOfDisplays);
        LOG_MESSAGE("Number of displays has changed so manual selection is necessary.");
        LOG_RETURN(true);
    }
    // The current count is at most 16, so equal counts index the saved record within its 16 slots.
    const uint32_t count = std::min(current.numberOfDisplays, kMaximumDisplays);
    // All mode counts are checked before any mode, so a list that grew or shrank is found without
    // walking the modes.
    for (uint32_t d = 0; d < count; ++d) {
        LOG_VALUE("Comparing numbers of modes for display: %d", d);
        LOG_VALUE("Number of current modes: %d", current.displays[d].modeCount);
        LOG_VALUE("Number of saved modes:   %d", saved.displays[d].modeCount);
        if (current.displays[d].modeCount != saved.displays[d].modeCount) {
            LOG_MESSAGE("Number of modes differ so manual display selection is necessary.");
            LOG_RETURN(true);
        }
    }
    LOG_MESSAGE("Looping over all displays to compare all the modes.");
    // Each entry pairs a SnapshotMode field, as a member pointer, with the log line for a
    // mismatch. One loop thus tests eight fields, and the first difference decides. interlaced is
    // not among them, so a change in it alone does not count.
    struct Comparison {
        uint32_t SnapshotMode::*field;
        const char* message;
    };
    static constexpr Comparison kComparisons[] = {
        { &SnapshotMode::resolutionID, "The resolution IDs are different so manual selection is necessary." },
        { &SnapshotMode::width, "The widths are different so manual selection is necessary." },
        { &SnapshotMode::height, "The heights are different so manual selection is necessary." },
        { &SnapshotMode::refreshRate, "The refresh rates are different so manual selection is necessary." },
        { &SnapshotMode::has16Bit, "The 16 bit capabilities are different so manual selection is necessary." },
        { &SnapshotMode::has32Bit, "The 32 bit capabilities are different so manual selection is necessary." },
        { &SnapshotMode::isSafe, "The isSafe parameters are different so manual selection is necessary." },
        { &SnapshotMode::isStretched, "The isStretched parameters are different so manual selection is necessary." },
    };
    for (uint32_t d = 0; d < count; ++d) {
        LOG_VALUE("Checking display %d.", d);
        // The display counts are equal here, so capping the current mode count also bounds the
        // saved modes. The cap keeps a record that claims more than 256 modes inside the modes
        // array.
        const uint32_t modes = std::min(current.displays[d].modeCount, kMaximumModes);
        for (uint32_t m = 0; m < modes; ++m) {
            const SnapshotMode& now = current.displays[d].modes[m];
            const SnapshotMode& before = saved.displays[d].modes[m];
            for (const Comparison& comparison : kComparisons) {
                if (now.*comparison.field != before.*comparison.field) {
                    LOG_MESSAGE(comparison.message);
                    LOG_RETURN(true);
                }
            }
        }
    }
    LOG_MESSAGE("It was found that all display parameters are identical so no manual selection is required.");
    LOG_RETURN(false);
}

// With save false it removes the stored record. Otherwise it copies the working selection and
// settings into the header of displayInformation and stores the whole record under kPreferenceID,
// snapshot included. It fails only when there is no store or the store refuses the record.
bool DisplayControl::SaveDisplayInformation(bool save)
{
    LOG_FUNCTION();
    if (preferences == nullptr) {
        LOG_MESSAGE("Could not add display control preferences to preferences list.");
        return LOG_FAILURE(false);
    }
    if (!save) {
        // The store's copy is destroyed, so a pointer into it must not outlive it.
        savedDisplayInformation = nullptr;
        preferences->DeleteResource(kPreferenceID, true);
        LOG_MESSAGE("Removing display preferences from the preferences file.");
        LOG_RETURN(true);
    }
    DisplayInformation& record = displayInformation;
    record.numberOfDisplays = numberOfDisplays;
    record.selectedDisplay = selectedDisplay;
    record.selectedMode = selectedMode;
    record.colorDepth = colorDepth;
    record.gameWidth = gameWidth;
    record.gameHeight = gameHeight;
    // Booleans are stored as exactly 0 or 1, matching the == 1 tests used when they are read back.
    record.use16BitGraphics = use16BitGraphics ? 1 : 0;
    record.scaleGraphics = scaleGraphics ? 1 : 0;
    record.useSquarePixels = useSquarePixels ? 1 : 0;
    record.useFullScreen = useFullScreen ? 1 : 0;
    record.runInWindow = runInWindow ? 1 : 0;
    record.rememberSelection = rememberSelection ? 1 : 0;
    record.useCurrentResolution = useCurrentResolution ? 1 : 0;
    // Cleared before writing, as in the delete branch, so no view of the replaced bytes survives.
    // NeedToSelectDisplay must run again to get a new view.
    savedDisplayInformation = nullptr;
    if (!preferences->AddPreferenceResource(kPreferenceID, kPreferenceName, sizeof(DisplayInformation),
            reinterpret_cast<const uint8_t*>(&record))) {
        LOG_MESSAGE("Could not add display control preferences to preferences list.");
        return LOG_FAILURE(false);
    }
    LOG_VALUE("Added resource %d to the preferences.", kPreferenceID);
    LOG_RETURN(true);
}

// Requires a non-null savedDisplayInformation, since it dereferences without a check;
// SetParametersFromSavedInformation tests it first. It checks the saved header against the working
// display tables: the display count must be equal, the display and mode indexes in range, and the
// game size no smaller than the smallest allowed and no larger than the chosen mode. A saved game
// 1280 wide on a mode 1024 wide, for example, is refused.
bool DisplayControl::SavedSelectionIsUsable() const
{
    const DisplayInformation& saved = *savedDisplayInformation;
    if (saved.numberOfDisplays != numberOfDisplays || saved.selectedDisplay >= numberOfDisplays)
        return false;
    const Display& display = displays[saved.selectedDisplay];
    if (saved.selectedMode >= display.modeCount)
        return false;
    const Mode& mode = display.modes[saved.selectedMode];
    return saved.gameWidth >= kSmallestGameWidth && saved.gameHeight >= kSmallestGameHeight && saved.gameWidth <= mode.width
        && saved.gameHeight <= mode.height;
}

// Copies the stored selection and settings back into the working members after checking that they
// fit, then lets FinalizeSettings complete them. It depends on NeedToSelectDisplay having set the
// view; with no view it fails without changing anything.
bool DisplayControl::SetParametersFromSavedInformation()
{
    LOG_FUNCTION();
    if (savedDisplayInformation == nullptr) {
        LOG_MESSAGE("There is no saved information to extract the preferences.");
        return LOG_FAILURE(false);
    }
    // The comparison only shows that the mode lists are the same; the header itself may be anything.
    if (!SavedSelectionIsUsable()) {
        LOG_MESSAGE("The saved display selection does not fit the displays found.");
        return LOG_FAILURE(false);
    }
    const DisplayInformation& saved = *savedDisplayInformation;
    numberOfDisplays = saved.numberOfDisplays;
    selectedDisplay = saved.selectedDisplay;
    selectedMode = saved.selectedMode;
    colorDepth = saved.colorDepth;
    gameWidth = saved.gameWidth;
    gameHeight = saved.gameHeight;
    // Any stored value other than 1 reads as false.
    use16BitGraphics = saved.use16BitGraphics == 1;
    scaleGraphics = saved.scaleGraphics == 1;
    useSquarePixels = saved.useSquarePixels == 1;
    useFullScreen = saved.useFullScreen == 1;
    runInWindow = saved.runInWindow == 1;
    rememberSelection = saved.rememberSelection == 1;
    useCurrentResolution = saved.useCurrentResolution == 1;
    if (!FinalizeSettings()) {
        LOG_MESSAGE("Could not finalize the settings from saved information correctly.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

// Picks the given display and mode with fixed settings (full screen, scaled, square pixels, not
// 16-bit, not remembered) and finalizes them. Both indexes are checked against the snapshot and
// the working tables, so an index that is valid in only one of them is refused.
bool DisplayControl::SetDefaultDisplaySelection(uint32_t display, uint32_t mode)
{
    LOG_FUNCTION();
    if (display >= numberOfDisplays || display >= kMaximumDisplays) {
        LOG_VALUE("The selected display %d is larger than the number of displays.", display);
        return LOG_FAILURE(false);
    }
    if (mode >= displayInformation.displays[display].modeCount || mode >= displays[display].modeCount) {
        LOG_VALUE("The selected mode %d is larger than the number of modes.", mode);
        return LOG_FAILURE(false);
    }
    use16BitGraphics = false;
    scaleGraphics = true;
    useSquarePixels = true;
    useFullScreen = true;
    runInWindow = false;
    rememberSelection = false;
    useCurrentResolution = false;
    selectedDisplay = display;
    selectedMode = mode;
    if (!FinalizeSettings()) {
        LOG_MESSAGE("Finalizing the settings was not successful.");
        return LOG_FAILURE(false);
    }
    // Stores or removes the record according to rememberSelection. Its result is ignored, so a
    // store failure does not fail this call.
    SaveDisplayInformation(rememberSelection);
    LOG_RETURN(true);
}

// Looks only at the first display, and only when no modifier key is held and no stored record
// exists. It chooses a game size. The minimum size is kept if a 32-bit safe mode matches it
// unstretched. Otherwise it takes the smallest taller height whose modes are all unstretched, or
// the smallest game size when no mode covers the minimum. minimumGameWidth and minimumGameHeight
// may be rewritten; gameWidth and gameHeight are set only when a 32-bit safe mode of the chosen
// size exists.
bool DisplayControl::FindDefaultDisplaySelection()
{
    LOG_FUNCTION();
    const uint32_t modifiers = HeldModifiers(kit);
    LOG_VALUE("The modifiers are currently %d.", modifiers);
    if ((modifiers & kOptionKey) != 0) {
        LOG_MESSAGE("Holding down the option key.");
        LOG_RETURN(false);
    }
    if ((modifiers & kRightOptionKey) != 0) {
        LOG_MESSAGE("Holding down the right option key.");
        LOG_RETURN(false);
    }
    if ((modifiers & kCommandKey) != 0) {
        LOG_MESSAGE("Holding down the command key.");
        LOG_RETURN(false);
    }
    if (preferences != nullptr && preferences->ResourceExists(kPreferenceID)) {
        LOG_MESSAGE("Preferences information was found for display selection.");
        LOG_RETURN(false);
    }
    const SnapshotDisplay& display = displayInformation.displays[0];
    // With no displays the count is zero whatever slot 0 holds. Otherwise the cap keeps every loop
    // inside the 256-entry modes array.
    const uint32_t count = displayInformation.numberOfDisplays > 0 ? std::min(display.modeCount, kMaximumModes) : 0;
    if (count == 0) {
        LOG_MESSAGE("No good mode will ever come of this.");
        LOG_RETURN(false);
    }
    uint32_t w = minimumGameWidth;
    uint32_t h = minimumGameHeight;
    bool anyLarge = false;
    bool anyCovering = false;
    bool anyTaller = false;
    bool exactExists = false;
    bool exactStretched = false;
    for (uint32_t m = 0; m < count; ++m) {
        const SnapshotMode& mode = display.modes[m];
        // One pass gathers the facts the choice needs. They are: a mode of at least 800 by 600, a
        // mode covering the minimum, a mode taller than the minimum, whether a 32-bit safe mode
        // matches the minimum exactly, and whether any such match is stretched.
        anyLarge = anyLarge || (mode.width > 799 && mode.height > 599);
        anyCovering = anyCovering || (mode.width >= w && mode.height >= h);
        anyTaller = anyTaller || mode.height > h;
        if (mode.width == w && mode.height == h && mode.has32Bit != 0 && mode.isSafe != 0) {
            exactExists = true;
            exactStretched = exactStretched || mode.isStretched != 0;
        }
    }
    if (!anyLarge) {
        LOG_MESSAGE("No good mode will ever come of this.");
        LOG_RETURN(false);
    }
    // If no mode reaches the minimum size, the game falls back to the smallest size. Otherwise a
    // taller height is searched for, unless an exact, unstretched 32-bit safe mode exists; an
    // exact match that is stretched also starts the search.
    if (!anyCovering) {
        w = kSmallestGameWidth;
        h = kSmallestGameHeight;
        minimumGameWidth = w;
        minimumGameHeight = h;
    } else if (anyTaller && !(exactExists && !exactStretched)) {
        // Candidate heights above h, smallest first: those of the 32-bit safe modes and the first listed mode's.
        std::vector<uint32_t> candidates;
        for (uint32_t m = 0; m < count; ++m) {
            const SnapshotMode& mode = display.modes[m];
            // The first listed mode's height is a candidate whatever its depth and safety flags.
            if (mode.height > h && ((mode.has32Bit != 0 && mode.isSafe != 0) || m == 0))
                candidates.push_back(mode.height);
        }
        // Sorting and removing duplicates visits each height once, smallest first, so the first
        // acceptable height wins.
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (const uint32_t height : candidates) {
            bool unstretched = false;
            bool stretched = false;
            uint32_t lastWidth = 0;
            // A height is accepted only if every mode of that height, of any depth or safety, is
            // unstretched; the width taken is that of the last such mode in kit order. Example:
            // with a minimum of 640x480 and modes 640x480 stretched, 800x600 and 1024x768
            // unstretched, heights 600 and 768 are candidates and 800 by 600 is chosen.
            for (uint32_t m = 0; m < count; ++m) {
                const SnapshotMode& mode = display.modes[m];
                if (mode.height != height)
                    continue;
                stretched = stretched || mode.isStretched != 0;
                unstretched = unstretched || mode.isStretched == 0;
                lastWidth = mode.width;
            }
            if (unstretched && !stretched) {
                w = lastWidth;
                h = height;
                minimumGameWidth = w;
                minimumGameHeight = h;
                break;
            }
        }
    }
    // The game size is set only if a 32-bit safe mode has exactly the chosen size; the rewritten
    // minimums stay even when no such mode exists.
    for (uint32_t m = 0; m < count; ++m) {
        const SnapshotMode& mode = display.modes[m];
        if (mode.width == w && mode.height == h && mode.has32Bit != 0 && mode.isSafe != 0) {
            gameWidth = w;
            gameHeight = h;
            break;
        }
    }
    LOG_MESSAGE("A good mode could not be found.");
    return LOG_FAILURE(false);
}
