// The displays and their modes, the user's display selection, and putting the game on the selected display.
#pragma once

#include "display/DisplayInformation.h"
#include "foundation/MPlatformEvent.h"
#include "foundation/Rect.h"
#include "platform/ControlMenu.h"
#include "platform/ControlWindow.h"
#include "platform/DisplayKit.h"
#include "platform/MWindow.h"
#include "platform/ScreenMap.h"

#include <cstdint>
#include <memory>

class GLBuffer;
class MPreferences;
struct SDL_Window;

// Owns the working tables of every display (bounds, current setting, usable modes sorted by size, the mode the
// dialog preselects, renderer facts), the hardware snapshot that is stored as display preference 4000, the
// selection (display, mode, game resolution, seven settings), the selection dialog's state, and the game display
// mode's state (resolution changed, screen captured, fades). Every platform call goes through the display kit
// table, the SDL one unless a test sets its own. Displays are capped at 16, modes per display at 256. Other
// subsystems read gameWidth, gameHeight, runInWindow, selectedDisplay, selectedMode and selectedDevice directly.
// One global instance, `displayControl`; DisplayControl::displayControl points at it. Main thread only.
class DisplayControl {
public:
    static constexpr uint32_t kMaximumDisplays = 16;
    static constexpr uint32_t kMaximumModes = 256;
    static constexpr uint32_t kMaximumGameResolutions = 256;
    static constexpr uint32_t kNoSelection = 0xFFFFFFFF;
    static constexpr uint32_t kSmallestGameWidth = 800;
    static constexpr uint32_t kSmallestGameHeight = 600;
    static constexpr uint32_t kPreferenceID = 4000;
    static constexpr const char* kPreferenceName = "Display preferences";
    static constexpr double kFadeSeconds = 0.75;
    // The old modifier mask bits that bring the dialog up at start-up.
    static constexpr uint32_t kOptionKey = 0x0800;
    static constexpr uint32_t kRightOptionKey = 0x4000;
    static constexpr uint32_t kCommandKey = 0x0100;

    // The dialog's controls.
    enum Control : int32_t {
        kOKButton = 1,
        kQuitButton = 2,
        kScreenMapArea = 1002,
        kDescriptionText = 1003,
        kResolutionMenu = 1004,
        kUse16BitBox = 1005,
        kScaleBox = 1006,
        kSquarePixelsBox = 1007,
        kFullScreenBox = 1008,
        kRunInWindowBox = 1009,
        kRememberBox = 1010,
        kCurrentResolutionBox = 1011,
        kGameResolutionMenu = 1012,
    };

    // Event classes and commands of the dialog's event handler.
    static constexpr uint32_t kClassWindow = PlatformEventCode("wind");
    static constexpr uint32_t kClassCommand = PlatformEventCode("cmds");
    static constexpr uint32_t kClassKeyboard = PlatformEventCode("keyb");
    static constexpr uint32_t kClassMouse = PlatformEventCode("mous");
    static constexpr uint32_t kCommandOK = PlatformEventCode("ok  ");
    static constexpr uint32_t kCommandQuit = PlatformEventCode("quit");
    static constexpr int32_t kNoErr = 0;
    static constexpr int32_t kEventNotHandledErr = -9874;

    // One event for the dialog's handler: a command (kind 1) with its command code, or a mouse down (kind 1)
    // at a dialog-local point.
    struct DialogEvent {
        uint32_t eventClass = 0;
        uint32_t kind = 0;
        uint32_t command = 0;
        int16_t x = 0;
        int16_t y = 0;
    };

    // One usable mode of a display's working table.
    struct Mode {
        uint32_t resolutionID = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        // Hz, integer part; 0 for a display without a refresh rate ("LCD").
        uint32_t refreshRate = 0;
        // The colour depth used, written when the game mode is entered.
        uint32_t depth = 0;
        uint32_t has16Bit = 0;
        uint32_t has32Bit = 0;
        uint32_t isSafe = 0;
        uint32_t isStretched = 0;
    };

    struct Display {
        // Position of the current resolution among the sorted modes; 0 when it is not listed.
        uint32_t currentModeIndex = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t currentDepth = 0;
        uint32_t currentRefreshRate = 0;
        uint32_t currentResolutionID = 0;
        // Global bounds.
        int16_t left = 0;
        int16_t right = 0;
        int16_t top = 0;
        int16_t bottom = 0;
        // The display's picture in the dialog's screen map.
        int16_t mapLeft = 0;
        int16_t mapRight = 0;
        int16_t mapTop = 0;
        int16_t mapBottom = 0;
        uint32_t mapCenterX = 0;
        uint32_t mapCenterY = 0;
        bool has16BitModes = false;
        bool has32BitModes = false;
        uint32_t modeCount = 0;
        // The mode the dialog preselects; -1 when none.
        int32_t chosenMode = -1;
        bool accelerated = false;
        char rendererNote[48] = {};
        // Megabytes.
        uint32_t videoMemory = 0;
        Mode modes[kMaximumModes];
    };

    DisplayControl();
    DisplayControl(const DisplayControl&) = delete;
    DisplayControl& operator=(const DisplayControl&) = delete;

    // Display information.
    [[nodiscard]] bool Initialize(uint32_t width, uint32_t height);
    [[nodiscard]] bool BuildDisplayInformation();
    [[nodiscard]] bool CollectDisplayInformation();
    [[nodiscard]] bool FinalizeSettings();
    bool LoadDirectDisplayFunctionPointers();
    void ReleaseDirectDisplayFunctionPointers();
    bool CleanUp();
    // The old system-version test for the run-time display functions; never true on this platform.
    [[nodiscard]] static bool RunningOnCarbonX() { return false; }

    // Display-selection dialog.
    [[nodiscard]] bool HandleDisplaySelection(bool forceInteractive);
    int32_t DialogEventHandler(const DialogEvent& event);
    [[nodiscard]] bool ComputeDialogParameters();
    void DrawScreenDisplay();
    void HandleNewDisplaySelection(uint32_t display);
    bool HandleNewDisplayResolutionSelection();
    bool HandleNewGameResolutionSelection();
    bool BuildAvailableGameResolutions(bool selectLargest);
    void SetDialogCheckboxes();
    void SetResolutionMenuToCurrentResolution();
    bool SelectNewDisplay(int16_t x, int16_t y);
    void SetCheckbox(int32_t id, bool on);
    bool SetResolutionMenuValue(uint32_t value);
    bool SetControlActive(int32_t id, bool active);
    [[nodiscard]] int32_t GetCheckbox(int32_t id);
    // The dialog's window (our stand-in for the interface file's window) with its controls laid out; made by
    // HandleDisplaySelection and disposed when the dialog ends. Tests drive the dialog's steps through it.
    bool CreateDialogWindow();
    void DisposeDialogWindow();
    [[nodiscard]] const ScreenMap& GetScreenMap() const { return screenMap; }
    // Set by OK (once the selection is accepted) and by Quit: the dialog's loop ends.
    [[nodiscard]] bool IsDialogDone() const { return dialogDone; }

    // Game display mode.
    [[nodiscard]] bool EnterGameDisplayMode();
    bool ExitGameDisplayMode();
    bool PauseGameDisplayMode();
    bool RestartGameDisplayMode();
    // Whether the OpenGL buffer draws into a full-screen window of its own (no blanking window, no mode change of
    // ours): pausing and restarting then only lay that window aside and bring it back.
    [[nodiscard]] bool DrawsWithOwnFullScreenWindow() const;
    bool SetNewResolution();
    bool SetOldResolution();
    bool CaptureDisplay();
    bool ReleaseDisplay();
    bool CaptureAllDisplays();
    bool ReleaseAllDisplays();
    void FadeScreenIn();
    void FadeScreenOut();

    // Display preferences and the default selection.
    [[nodiscard]] bool NeedToSelectDisplay();
    [[nodiscard]] bool DisplaysHaveChanged();
    bool SaveDisplayInformation(bool save);
    [[nodiscard]] bool SetParametersFromSavedInformation();
    [[nodiscard]] bool SetDefaultDisplaySelection(uint32_t display, uint32_t mode);
    bool FindDefaultDisplaySelection();

    // The platform calls go through `newKit`; null restores the SDL kit. The table must outlive its use.
    void SetDisplayKit(const DisplayKit* newKit) { kit = newKit != nullptr ? newKit : &DisplayKit::sdl; }
    [[nodiscard]] const Mode* SelectedMode() const;

    bool initialized = false;
    GLBuffer* glBuffer = nullptr;
    MPreferences* preferences = nullptr;
    uint32_t minimumGameWidth = 0;
    uint32_t minimumGameHeight = 0;
    uint32_t numberOfDisplays = 0;
    uint32_t selectedDisplay = kNoSelection;
    uint32_t selectedMode = kNoSelection;
    uint32_t mainDisplay = 0;
    Display displays[kMaximumDisplays];
    uint16_t desktopWidth = 0;
    uint16_t desktopHeight = 0;
    // The display list as the kit gave it, kept for the dialog.
    Rect displayList[kMaximumDisplays] {};
    int16_t desktopLeft = 0;
    int16_t desktopRight = 0;
    int16_t desktopTop = 0;
    int16_t desktopBottom = 0;
    Rect mapBounds {};
    uint32_t gameWidth = 0;
    uint32_t gameHeight = 0;
    bool use16BitGraphics = false;
    bool scaleGraphics = false;
    bool useSquarePixels = false;
    bool useFullScreen = false;
    bool runInWindow = false;
    bool rememberSelection = false;
    bool useCurrentResolution = false;
    bool needResolutionChange = false;
    bool resolutionChanged = false;
    bool needCapture = false;
    bool displayCaptured = false;
    Rect selectedDisplayBounds {};
    uint32_t colorDepth = 0;
    // The selected display's graphics device (index + 1); 0 for none.
    uint32_t selectedDevice = 0;
    // The window the OpenGL buffer draws into: the blanking window full screen, the game window in a window.
    SDL_Window* gameWindowRef = nullptr;
    MWindow gameWindow;
    DisplayInformation displayInformation {};
    // The stored preference as the preferences store holds it; null when none was read.
    const DisplayInformation* savedDisplayInformation = nullptr;
    bool usedSavedSelection = false;
    bool directDisplayFunctionsLoaded = false;
    bool allDisplaysCaptured = false;
    int32_t blankingWindowClass = 0;
    int32_t previousGroupLevel = -1;
    uint32_t gameResolutionCount = 0;
    uint32_t gameResolutionWidths[kMaximumGameResolutions] = {};
    uint32_t gameResolutionHeights[kMaximumGameResolutions] = {};
    bool fadesEnabled = false;
    bool screenFaded = false;
    uint32_t screenRef = 0;

    static DisplayControl* displayControl;
    static ControlWindow* displayControlWindow;
    static bool userSelectedQuit;

private:
    void ChooseModes();
    void LogResolution(uint32_t index, const DisplayKit::Resolution& resolution) const;
    // True when the display kit would take this mode: at least the minimum size, and 16 or 32 bits offered.
    [[nodiscard]] bool IsUsable(const DisplayKit::Resolution& resolution) const;
    void SetDescription(uint32_t display);
    // The stored selection fits the working tables: valid indexes and a game size the selected mode can show.
    [[nodiscard]] bool SavedSelectionIsUsable() const;
    [[nodiscard]] bool TakeDefaultSelection();
    void EndDialog();
    // The user's OK: the settings from the check boxes, finalised; false keeps the dialog open.
    bool AcceptDialog();
    void FadeToColor();
    void FadeToGamma();

    const DisplayKit* kit = &DisplayKit::sdl;
    std::unique_ptr<ControlWindow> dialogWindow;
    ControlMenu resolutionMenu;
    ControlMenu gameResolutionMenu;
    ScreenMap screenMap;
    bool dialogDone = false;
};

extern DisplayControl displayControl;
