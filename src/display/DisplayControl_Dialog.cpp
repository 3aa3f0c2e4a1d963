// The display-selection dialog: the flow that decides the selection, the screen map, menus and check boxes.
#include "display/DisplayControl.h"

#include "display/GLBuffer.h"
#include "foundation/Logger.h"
#include "platform/WindowControls.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using Colour = ScreenMap::Colour;

// Colours for the screen map, in the order used: the map background, a display without
// acceleration, an accelerated display with neither 16- nor 32-bit modes, the selected and the
// unselected usable display, and the game area inside the selected display. Black draws outlines,
// the main display's bar line and the warning marks.
constexpr Colour kBackground { 0x9000, 0xC000, 0xF000 };
constexpr Colour kNotAccelerated { 0xC000, 0x2000, 0x2000 };
constexpr Colour kNoDepth { 0xE000, 0x7000, 0x0000 };
constexpr Colour kSelected { 0x5000, 0x9000, 0xD000 };
constexpr Colour kNotSelected { 0x3000, 0x7000, 0xB000 };
constexpr Colour kGameArea { 0x3000, 0xE000, 0x3000 };
constexpr Colour kBlack { 0x0000, 0x0000, 0x0000 };
// The frame of the selected display, in place of the system's highlight colour.
constexpr Colour kHighlight { 0xFFFF, 0xC800, 0x3000 };

constexpr const char* kDialogTitle = "Kestrova Display Selection";

// Builds a Rect from its arguments in top, left, bottom, right order, which is the aggregate order
// of Rect. Every layout and drawing call in this file builds its rectangles this way.
Rect Bounds(int16_t top, int16_t left, int16_t bottom, int16_t right)
{
    return Rect { top, left, bottom, right };
}

// Adds a static text control with the given id and places it at `bounds`.
void AddText(ControlWindow& window, int32_t id, const char* text, const Rect& bounds)
{
    ControlWindow::Control* control = window.AddControl(static_cast<uint32_t>(id), ControlWindow::Kind::kStaticText, text);
    control->bounds = bounds;
}

// Adds a check box whose value runs from 0 to 1. It sits in the right-hand column (x 376 to 704)
// and is 22 pixels tall from `top`. The callers space the boxes 26 pixels apart.
void AddCheckbox(ControlWindow& window, int32_t id, const char* text, int16_t top)
{
    ControlWindow::Control* control = window.AddControl(static_cast<uint32_t>(id), ControlWindow::Kind::kCheckbox, text, 0, 1);
    control->bounds = Bounds(top, 376, static_cast<int16_t>(top + 22), 704);
}

// printf-style formatting into a std::string. snprintf always terminates the buffer, so output
// longer than 1023 characters is cut short.
template <typename... Arguments>
std::string Format(const char* format, Arguments... arguments)
{
    char text[1024];
    snprintf(text, sizeof(text), format, arguments...);
    return text;
}

// Hit test against a display's picture in the screen map. The left and top edges are inside and
// the right and bottom edges are outside, so a point on an edge shared by two pictures matches
// only one of them.
bool Contains(const DisplayControl::Display& display, int16_t x, int16_t y)
{
    return x >= display.mapLeft && x < display.mapRight && y >= display.mapTop && y < display.mapBottom;
}

// Maps a dialog control id to the command code that DialogEventHandler dispatches on. Controls
// without a command, such as the screen map, the description and the labels, give 0, which the
// handler ignores.
uint32_t CommandOfControl(uint32_t id)
{
    switch (id) {
    case DisplayControl::kOKButton:
        return DisplayControl::kCommandOK;
    case DisplayControl::kQuitButton:
        return DisplayControl::kCommandQuit;
    case DisplayControl::kResolutionMenu:
        return PlatformEventCode("sres");
    case DisplayControl::kUse16BitBox:
        return PlatformEventCode("bits");
    case DisplayControl::kScaleBox:
        return PlatformEventCode("scal");
    case DisplayControl::kSquarePixelsBox:
        return PlatformEventCode("aqre");
    case DisplayControl::kFullScreenBox:
        return PlatformEventCode("full");
    case DisplayControl::kRunInWindowBox:
        return PlatformEventCode("wind");
    case DisplayControl::kRememberBox:
        return PlatformEventCode("memo");
    case DisplayControl::kCurrentResolutionBox:
        return PlatformEventCode("curr");
    case DisplayControl::kGameResolutionMenu:
        return PlatformEventCode("gres");
    default:
        return 0;
    }
}

// Kit callback for a changed control; it turns the change into a command event of kind 1. It
// returns whether the dialog should go on: false once the window pointer has been cleared or once
// OK or Quit has set dialogDone.
bool ControlChanged(void* data, uint32_t controlID)
{
    auto* control = static_cast<DisplayControl*>(data);
    DisplayControl::DialogEvent event;
    event.eventClass = DisplayControl::kClassCommand;
    event.kind = 1;
    event.command = CommandOfControl(controlID);
    control->DialogEventHandler(event);
    return DisplayControl::displayControlWindow != nullptr && !control->IsDialogDone();
}

// Kit callback for a mouse down at a dialog-local point. SelectNewDisplay decides whether the
// point hit a display. It returns false once the dialog is done.
bool MouseDown(void* data, int16_t x, int16_t y)
{
    auto* control = static_cast<DisplayControl*>(data);
    DisplayControl::DialogEvent event;
    event.eventClass = DisplayControl::kClassMouse;
    event.kind = 1;
    event.x = x;
    event.y = y;
    control->DialogEventHandler(event);
    return !control->IsDialogDone();
}

// Closing the dialog's window is handled exactly like Quit. It therefore sets userSelectedQuit,
// and HandleDisplaySelection then fails.
void CloseRequested(void* data)
{
    auto* control = static_cast<DisplayControl*>(data);
    DisplayControl::DialogEvent event;
    event.eventClass = DisplayControl::kClassCommand;
    event.kind = 1;
    event.command = DisplayControl::kCommandQuit;
    control->DialogEventHandler(event);
}

} // namespace

// Decides the selection in one of three ways. The saved preference is used when the dialog is not
// forced and the preference still applies; the default selection is used when no dialog can be
// shown; otherwise the interactive dialog runs. It returns false when the display information
// cannot be collected, when no display has a usable mode, or when the user quits.
bool DisplayControl::HandleDisplaySelection(bool forceInteractive)
{
    LOG_FUNCTION();
    // Cleared first so that, after this call, the flag is true only when this run took the stored
    // selection.
    usedSavedSelection = false;
    if (!CollectDisplayInformation()) {
        LOG_MESSAGE("Could not collect the display information or there was no suitable display.");
        return LOG_FAILURE(false);
    }
    if (!forceInteractive) {
        FindDefaultDisplaySelection();
        if (!NeedToSelectDisplay()) {
            LOG_MESSAGE("There is no need to select the display since the information is already saved.");
            if (SetParametersFromSavedInformation()) {
                LOG_MESSAGE("Successfully set the parameters from the saved information.");
                usedSavedSelection = true;
                LOG_RETURN(true);
            }
            // A stored selection that no longer applies falls through to the dialog or to the
            // default selection below.
            LOG_MESSAGE("Could not set parameters from saved information successfully.");
        }
    } else {
        LOG_MESSAGE("Forced interactive usage is being used.");
    }

    // Kits that cannot show dialogs get the default selection in place of the dialog, and the call
    // still succeeds.
    if (!kit->canShowDialogs()) {
        LOG_MESSAGE("No dialog can be shown here, so the default display selection is used.");
        if (!TakeDefaultSelection())
            return LOG_FAILURE(false);
        LOG_RETURN(true);
    }

    LOG_MESSAGE("Running interactive display selection dialog.");
    // Sets displayControlWindow, which every control helper below works on.
    // ComputeDialogParameters needs the screen map control that this creates.
    CreateDialogWindow();
    // On failure the window is disposed so that no dialog window stays installed after this early
    // return.
    if (!ComputeDialogParameters()) {
        DisposeDialogWindow();
        LOG_MESSAGE("Could not compute the dialog parameters successfully.");
        return LOG_FAILURE(false);
    }
    ::SetCheckbox(displayControlWindow, kUse16BitBox, false);
    ::SetCheckbox(displayControlWindow, kScaleBox, true);
    ::SetCheckbox(displayControlWindow, kSquarePixelsBox, false);
    ::SetCheckbox(displayControlWindow, kFullScreenBox, numberOfDisplays == 1);
    ::SetCheckbox(displayControlWindow, kRunInWindowBox, false);
    ::SetCheckbox(displayControlWindow, kRememberBox, true);
    ::SetCheckbox(displayControlWindow, kCurrentResolutionBox, false);
    // Both selections are cleared so that HandleNewDisplaySelection(mainDisplay) cannot return
    // early as "same display" and fills both menus. The check boxes are set before this point
    // because that call reads the current-resolution box.
    selectedDisplay = kNoSelection;
    selectedMode = kNoSelection;
    HandleNewDisplaySelection(mainDisplay);
    DrawScreenDisplay();

    // Reset before the dialog runs, so that flags left by an earlier dialog neither end this one
    // at once nor report a quit.
    userSelectedQuit = false;
    dialogDone = false;
    SelectionDialog::Callbacks callbacks;
    callbacks.data = this;
    callbacks.controlChanged = ControlChanged;
    callbacks.mouseDown = MouseDown;
    callbacks.closeRequested = CloseRequested;
    // The kit drives the dialog through the three callbacks and the screen map. A false result
    // means the dialog could not be shown.
    const bool shown = kit->runSelectionDialog(kDialogTitle, displayControlWindow, &screenMap, &callbacks);
    // Disposed before the outcome is examined, so every path below leaves no dialog window behind.
    DisposeDialogWindow();
    if (!shown) {
        LOG_MESSAGE("The display selection dialog could not be shown, so the default display selection is used.");
        if (!TakeDefaultSelection())
            return LOG_FAILURE(false);
        LOG_RETURN(true);
    }
    // After OK, AcceptDialog has already finalised and saved the selection and cleared
    // userSelectedQuit, so nothing remains to do here.
    if (userSelectedQuit) {
        LOG_MESSAGE("User elected to quit from the display control dialog.");
        return LOG_FAILURE(false);
    }
    LOG_RETURN(true);
}

bool DisplayControl::TakeDefaultSelection()
{
    LOG_FUNCTION();
    // The main display at its preselected mode, else the first display that has a usable mode.
    uint32_t display = mainDisplay;
    // If the main display is out of range or has no usable mode, the displays are searched in
    // index order. Example: main display 0 has 0 modes and display 1 has 5, so display 1 is used.
    if (display >= numberOfDisplays || displays[display].modeCount == 0) {
        display = kNoSelection;
        for (uint32_t d = 0; d < numberOfDisplays; ++d) {
            if (displays[d].modeCount > 0) {
                display = d;
                break;
            }
        }
    }
    if (display == kNoSelection) {
        LOG_MESSAGE("No display has a usable mode.");
        return LOG_FAILURE(false);
    }
    const Display& chosen = displays[display];
    // A chosenMode of -1 means nothing is preselected, and currentModeIndex is used instead. That
    // index is 0 when the current resolution is not listed, which picks the first sorted mode.
    const uint32_t mode = chosen.chosenMode >= 0 ? static_cast<uint32_t>(chosen.chosenMode) : chosen.currentModeIndex;
    if (!SetDefaultDisplaySelection(display, mode))
        return LOG_FAILURE(false);
    // The game area never exceeds the mode it is shown in.
    gameWidth = std::min(gameWidth, chosen.modes[mode].width);
    gameHeight = std::min(gameHeight, chosen.modes[mode].height);
    LOG_RETURN(true);
}

// Lays out the dialog at fixed positions. The map, its hint and the description are on the left (x
// 16 to 352); the menus, the check boxes and the buttons are on the right (x 376 to 704). Ids 2000
// to 2004 are plain labels that no code looks up.
bool DisplayControl::CreateDialogWindow()
{
    LOG_FUNCTION();
    dialogWindow = std::make_unique<ControlWindow>();
    ControlWindow& window = *dialogWindow;
    AddText(window, 2000, "Choose the display Kestrova plays on, its resolution and the size of the game area.",
        Bounds(14, 16, 32, 704));
    window.AddControl(kScreenMapArea, ControlWindow::Kind::kPane)->bounds = Bounds(40, 16, 280, 352);
    AddText(window, 2001, "Click a display to select it.", Bounds(286, 16, 302, 352));
    AddText(window, kDescriptionText, "", Bounds(310, 16, 452, 352));

    AddText(window, 2002, "Display resolution", Bounds(40, 376, 56, 704));
    window.AddControl(kResolutionMenu, ControlWindow::Kind::kPopupMenu)->bounds = Bounds(60, 376, 84, 704);
    AddText(window, 2003, "Game area", Bounds(96, 376, 112, 704));
    window.AddControl(kGameResolutionMenu, ControlWindow::Kind::kPopupMenu)->bounds = Bounds(116, 376, 140, 704);
    // The two menus are members that outlive the window. They are emptied before being attached to
    // the popup controls, and DisposeDialogWindow empties them again.
    resolutionMenu.DeleteAllItems();
    gameResolutionMenu.DeleteAllItems();
    ::SetPopupMenuRef(&window, kResolutionMenu, &resolutionMenu);
    ::SetPopupMenuRef(&window, kGameResolutionMenu, &gameResolutionMenu);

    AddText(window, 2004, "Options", Bounds(156, 376, 172, 704));
    AddCheckbox(window, kUse16BitBox, "Thousands of colours (16-bit graphics)", 178);
    AddCheckbox(window, kScaleBox, "Scale the game area to fill the display", 204);
    AddCheckbox(window, kSquarePixelsBox, "Keep pixels square when scaling", 230);
    AddCheckbox(window, kFullScreenBox, "Full-screen drawing context", 256);
    AddCheckbox(window, kRunInWindowBox, "Run in a window", 282);
    AddCheckbox(window, kRememberBox, "Remember this selection", 308);
    AddCheckbox(window, kCurrentResolutionBox, "Keep the current display resolution", 334);

    window.AddControl(kQuitButton, ControlWindow::Kind::kPushButton, "  Quit  ")->bounds = Bounds(420, 552, 446, 624);
    window.AddControl(kOKButton, ControlWindow::Kind::kPushButton, "   OK   ")->bounds = Bounds(420, 632, 446, 704);
    // Published last, once every control exists. The free control helpers and the callbacks find
    // the dialog through this static pointer.
    displayControlWindow = dialogWindow.get();
    LOG_RETURN(true);
}

// Clears the static pointer only when it points at this object's window, so a different window
// stored there is left in place.
void DisplayControl::DisposeDialogWindow()
{
    if (displayControlWindow == dialogWindow.get())
        displayControlWindow = nullptr;
    dialogWindow.reset();
    resolutionMenu.DeleteAllItems();
    gameResolutionMenu.DeleteAllItems();
}

// Returns kNoErr only for OK and Quit. Every other event, including mouse downs and control
// changes that were acted on, returns kEventNotHandledErr.
int32_t DisplayControl::DialogEventHandler(const DialogEvent& event)
{
    LOG_FUNCTION();
    if (event.eventClass == kClassWindow) {
        LOG_MESSAGE("Got a window event.");
        LOG_RETURN(kEventNotHandledErr);
    }
    if (event.eventClass == kClassKeyboard)
        LOG_RETURN(kEventNotHandledErr);
    if (event.eventClass == kClassMouse) {
        LOG_MESSAGE("Got a mouse event.");
        if (event.kind == 1)
            SelectNewDisplay(event.x, event.y);
        LOG_RETURN(kEventNotHandledErr);
    }
    if (event.eventClass != kClassCommand) {
        LOG_VALUE("Got a different class: %d", event.eventClass);
        LOG_RETURN(kEventNotHandledErr);
    }

    LOG_MESSAGE("Got a command event.");
    if (event.kind != 1)
        LOG_RETURN(kEventNotHandledErr);
    const uint32_t command = event.command;
    if (command == kCommandOK) {
        // The result is not needed here. When AcceptDialog fails, dialogDone stays false and the
        // dialog stays open for another try.
        AcceptDialog();
        LOG_RETURN(kNoErr);
    }
    if (command == kCommandQuit) {
        EndDialog();
        userSelectedQuit = true;
        LOG_RETURN(kNoErr);
    }
    // A new display resolution rebuilds the game-area list, because only modes no larger than the
    // chosen one are offered there.
    if (command == PlatformEventCode("sres")) {
        HandleNewDisplayResolutionSelection();
        DrawScreenDisplay();
    } else if (command == PlatformEventCode("gres") || command == PlatformEventCode("bits")) {
        // The 16-bit box goes through the game-resolution path, which re-reads the game size and
        // refreshes the check boxes.
        HandleNewGameResolutionSelection();
        DrawScreenDisplay();
    } else if (command == PlatformEventCode("scal") || command == PlatformEventCode("aqre") || command == PlatformEventCode("full") || command == PlatformEventCode("memo")) {
        // These boxes take effect only at OK, so here only the map is redrawn.
        DrawScreenDisplay();
    } else if (command == PlatformEventCode("wind")) {
        // Running in a window forces the current resolution. The menu is moved to the current
        // mode, the selection is re-read from the menu, and the menu is set again in case that
        // re-read moved it.
        if (GetCheckbox(kRunInWindowBox) == 1) {
            SetCheckbox(kCurrentResolutionBox, true);
            SetResolutionMenuToCurrentResolution();
            HandleNewDisplayResolutionSelection();
            SetResolutionMenuToCurrentResolution();
        } else {
            SetCheckbox(kCurrentResolutionBox, false);
        }
        // SetDialogCheckboxes then disables and fixes the controls that do not apply in the new
        // window state.
        SetDialogCheckboxes();
        DrawScreenDisplay();
    } else if (command == PlatformEventCode("curr")) {
        SetDialogCheckboxes();
        DrawScreenDisplay();
    }
    LOG_RETURN(kEventNotHandledErr);
}

// The seven boxes are copied into the settings before validation, so a rejected OK still leaves
// them updated. It returns false, keeping the dialog open, when the selected display has no
// selected mode or when FinalizeSettings fails.
bool DisplayControl::AcceptDialog()
{
    LOG_FUNCTION();
    use16BitGraphics = GetCheckbox(kUse16BitBox) == 1;
    scaleGraphics = GetCheckbox(kScaleBox) == 1;
    useSquarePixels = GetCheckbox(kSquarePixelsBox) == 1;
    useFullScreen = GetCheckbox(kFullScreenBox) == 1;
    runInWindow = GetCheckbox(kRunInWindowBox) == 1;
    rememberSelection = GetCheckbox(kRememberBox) == 1;
    useCurrentResolution = GetCheckbox(kCurrentResolutionBox) == 1;
    // A selection that cannot be entered keeps the dialog open and is not stored.
    if (SelectedMode() == nullptr) {
        LOG_MESSAGE("The selected display has no usable mode.");
        return LOG_FAILURE(false);
    }
    if (!FinalizeSettings()) {
        LOG_MESSAGE("Finalizing the settings was not successful.");
        LOG_MESSAGE("Probably could not obtain graphics device handle.");
        return LOG_FAILURE(false);
    }
    // The dialog ends only after finalisation succeeds. SaveDisplayInformation is passed the
    // remember box's value and decides from it what is stored.
    EndDialog();
    userSelectedQuit = false;
    SaveDisplayInformation(rememberSelection);
    LOG_RETURN(true);
}

void DisplayControl::EndDialog()
{
    dialogDone = true;
}

// Fits the whole desktop into the screen map pane with an 8-pixel margin, keeping the aspect ratio
// and centring the result. Example: the pane is 336 x 240, leaving 320 x 224. A 3840 x 1080
// desktop gives scale min(0.0833, 0.207) = 0.0833, a 90-pixel-high picture, dx 0 and dy 67. A
// display at desktop x 1920 then starts at mapLeft 16 + 8 + 160 = 184.
bool DisplayControl::ComputeDialogParameters()
{
    LOG_FUNCTION();
    Rect bounds {};
    if (GetControlRef(displayControlWindow, kScreenMapArea) == nullptr) {
        LOG_VALUE("Could not find control with ID %d.", kScreenMapArea);
        return LOG_FAILURE(false);
    }
    if (!GetControlRectangle(displayControlWindow, kScreenMapArea, &bounds) || bounds.right <= bounds.left || bounds.bottom <= bounds.top) {
        LOG_VALUE("Could not get control bounds for control with ID %d.", kScreenMapArea);
        return LOG_FAILURE(false);
    }
    mapBounds = bounds;
    const auto availableWidth = static_cast<int16_t>(mapBounds.right - mapBounds.left - 16);
    const auto availableHeight = static_cast<int16_t>(mapBounds.bottom - mapBounds.top - 16);
    // Clamped to 1 so that an empty desktop cannot cause a division by zero in the scale.
    const double width = std::max<uint16_t>(desktopWidth, 1);
    const double height = std::max<uint16_t>(desktopHeight, 1);
    const double scale = std::min(availableWidth / width, availableHeight / height);
    const auto dx = static_cast<int32_t>((availableWidth - width * scale) * 0.5);
    const auto dy = static_cast<int32_t>((availableHeight - height * scale) * 0.5);
    for (uint32_t d = 0; d < numberOfDisplays; ++d) {
        Display& display = displays[d];
        const double originX = mapBounds.left + 8 + dx;
        const double originY = mapBounds.top + 8 + dy;
        display.mapLeft = static_cast<int16_t>(originX + (display.left - desktopLeft) * scale);
        display.mapRight = static_cast<int16_t>(originX + (display.right - desktopLeft) * scale);
        display.mapTop = static_cast<int16_t>(originY + (display.top - desktopTop) * scale);
        display.mapBottom = static_cast<int16_t>(originY + (display.bottom - desktopTop) * scale);
        // The centre is found by integer halving. DrawScreenDisplay places its warning marks
        // there.
        display.mapCenterX = static_cast<uint32_t>(display.mapLeft + display.mapRight) >> 1;
        display.mapCenterY = static_cast<uint32_t>(display.mapTop + display.mapBottom) >> 1;
    }
    LOG_RETURN(true);
}

// Repaints the whole map from scratch on each call: first the background, then each display in
// index order, so a later display paints over an earlier one where they overlap.
void DisplayControl::DrawScreenDisplay()
{
    LOG_FUNCTION();
    LOG_MESSAGE("Handling a new display selection.");
    LOG_MESSAGE("Getting the dialog item menu.");
    screenMap.Clear();
    screenMap.PaintRect(mapBounds, kBackground);
    const Mode* selected = SelectedMode();
    for (uint32_t d = 0; d < numberOfDisplays; ++d) {
        const Display& display = displays[d];
        const Rect r = Bounds(display.mapTop, display.mapLeft, display.mapBottom, display.mapRight);
        // Missing acceleration takes precedence over everything else. An accelerated display with
        // no 16- or 32-bit modes keeps kNoDepth; otherwise the colour depends on whether the
        // display is selected.
        Colour state = kNoDepth;
        if (!display.accelerated)
            state = kNotAccelerated;
        else if (display.has16BitModes || display.has32BitModes)
            state = d == selectedDisplay ? kSelected : kNotSelected;

        // The main display gets a bar at its top. The top 24 pixels are first painted as a rounded
        // strip in the background colour. The body is then painted from top + 10 and the rounded
        // bottom over it, so only the bottom corners stay round. The line drawn later at top + 10
        // marks the bar.
        if (d == mainDisplay) {
            screenMap.PaintRoundRect(Bounds(r.top, r.left, static_cast<int16_t>(r.top + 24), r.right), 12, 12, kBackground);
            screenMap.PaintRect(Bounds(static_cast<int16_t>(r.top + 10), r.left, static_cast<int16_t>(r.bottom - 7), r.right), state);
            screenMap.PaintRoundRect(Bounds(static_cast<int16_t>(r.bottom - 24), r.left, r.bottom, r.right), 12, 12, state);
        } else {
            screenMap.PaintRoundRect(r, 12, 12, state);
        }
        if (d == selectedDisplay) {
            // The highlight frame sits 2 pixels outside the picture and is 6 pixels thick.
            screenMap.FrameRoundRect(Bounds(static_cast<int16_t>(r.top - 2), static_cast<int16_t>(r.left - 2),
                                         static_cast<int16_t>(r.bottom + 2), static_cast<int16_t>(r.right + 2)),
                16, 16, 6, kHighlight);
            // The game area is drawn in proportion to the game size within the selected mode,
            // centred and inset by 2 pixels on each side. Example: a 160 x 90 picture, a 1920 x
            // 1080 mode and a 1280 x 720 game give gw 106 and gh 60. The area then starts at left
            // + 29 and top + 17 and measures 102 x 56.
            if (selected != nullptr && selected->width > 0 && selected->height > 0) {
                const int32_t w = r.right - r.left;
                const int32_t h = r.bottom - r.top;
                const auto gw = static_cast<int32_t>(static_cast<double>(gameWidth) / selected->width * w);
                const auto gh = static_cast<int32_t>(static_cast<double>(gameHeight) / selected->height * h);
                const auto left = static_cast<int16_t>(r.left + static_cast<int32_t>((w - gw) * 0.5) + 2);
                const auto top = static_cast<int16_t>(r.top + static_cast<int32_t>((h - gh) * 0.5) + 2);
                screenMap.PaintRoundRect(Bounds(top, left, static_cast<int16_t>(top + gh - 4), static_cast<int16_t>(left + gw - 4)), 16, 16, kGameArea);
            }
        }
        if (d == mainDisplay)
            screenMap.Line(static_cast<int16_t>(r.left + 1), static_cast<int16_t>(r.top + 10), static_cast<int16_t>(r.right - 1),
                static_cast<int16_t>(r.top + 10), 1, kBlack);
        const auto x = static_cast<int16_t>(display.mapCenterX);
        const auto y = static_cast<int16_t>(display.mapCenterY);
        // Warning marks at the centre: a cross for a display without acceleration, and a vertical
        // stroke with a dot below it for a display without 16- or 32-bit modes.
        if (!display.accelerated) {
            screenMap.Line(static_cast<int16_t>(x - 10), static_cast<int16_t>(y - 10), static_cast<int16_t>(x + 10), static_cast<int16_t>(y + 10), 3, kBlack);
            screenMap.Line(static_cast<int16_t>(x - 10), static_cast<int16_t>(y + 10), static_cast<int16_t>(x + 10), static_cast<int16_t>(y - 10), 3, kBlack);
        } else if (!display.has16BitModes && !display.has32BitModes) {
            screenMap.Line(x, static_cast<int16_t>(y - 10), x, static_cast<int16_t>(y + 3), 3, kBlack);
            screenMap.Line(x, static_cast<int16_t>(y + 9), x, static_cast<int16_t>(y + 10), 3, kBlack);
        }
        // The outline is drawn last so that it lies over the fills and the game area.
        screenMap.FrameRoundRect(r, 12, 12, 1, kBlack);
    }
    LOG_MESSAGE("New display selection handled.");
    LOG_EXIT();
}

// Switches the dialog to another display. It rebuilds the resolution menu from that display's
// modes and preselects its chosenMode. It then updates the full-screen box, the description and
// the OK button. Finally it rebuilds the game-area list at its last entry and re-reads the
// selection from the menus.
void DisplayControl::HandleNewDisplaySelection(uint32_t display)
{
    LOG_FUNCTION();
    // The same display returns before anything is rebuilt. A caller that needs a rebuild must
    // first change selectedDisplay, as SelectNewDisplay does.
    if (display == selectedDisplay) {
        LOG_MESSAGE("The selected display was the same as the last one.");
        LOG_RETURN();
    }
    if (display >= numberOfDisplays)
        LOG_RETURN();
    // Set before the menu lookups, so the new display stays selected even if the menu is missing.
    selectedDisplay = display;
    if (GetControlRef(displayControlWindow, kResolutionMenu) == nullptr) {
        LOG_VALUE("Could not get menu reference for item with ID %d in display control dialog.", kResolutionMenu);
        LOG_MESSAGE("Got no menu from the dialog item!");
        LOG_RETURN();
    }
    ControlMenu* menu = GetPopupMenuRef(displayControlWindow, kResolutionMenu);
    if (menu == nullptr) {
        LOG_MESSAGE("Got no menu from the dialog item!");
        LOG_RETURN();
    }
    LOG_MESSAGE("Got the dialog item menus successfully.");
    DeleteAllMenuItems(menu);
    LOG_MESSAGE("Deleted all the menu items.");

    Display& entry = displays[display];
    for (uint32_t m = 0; m < entry.modeCount; ++m) {
        const Mode& mode = entry.modes[m];
        std::string text = Format("%d x %d - ", mode.width, mode.height);
        if (mode.has16Bit != 0 && mode.has32Bit != 0)
            text += "16 & 32 bits - ";
        else if (mode.has16Bit != 0)
            text += "16 bits - ";
        else if (mode.has32Bit != 0)
            text += "32 bits - ";
        else
            text += "Unusable - ";
        const bool safe = mode.isSafe != 0;
        const bool stretched = mode.isStretched != 0;
        // For safe modes the label shows the refresh rate, or "LCD" when the rate is 0; unsafe
        // modes always print a rate in Hz. Example label: "1024 x 768 - 16 & 32 bits - 60 Hz
        // [current]".
        if (safe && stretched)
            text = mode.refreshRate != 0 ? Format("%s%d Hz [stretched]", text.c_str(), mode.refreshRate) : Format("%sLCD [stretched]", text.c_str());
        else if (safe)
            text = mode.refreshRate != 0 ? Format("%s%d Hz", text.c_str(), mode.refreshRate) : Format("%sLCD", text.c_str());
        else if (!stretched)
            text = Format("%s%d Hz [unsafe]", text.c_str(), mode.refreshRate);
        else
            text = Format("%s%d Hz [stretched & unsafe]", text.c_str(), mode.refreshRate);
        if (mode.resolutionID == entry.currentResolutionID)
            text += " [current]";
        menu->AppendItem(text.c_str());
        LOG_VALUE("Appended menu item %d successfully.", m);
    }

    LOG_MESSAGE("Setting the dialog item menu.");
    SetControlMaximumValue(displayControlWindow, kResolutionMenu, static_cast<int16_t>(entry.modeCount));
    // Menu values are 1-based, so a chosenMode of -1 gives 0, which selects no item.
    SetPopupMenuValue(displayControlWindow, kResolutionMenu, static_cast<int16_t>(entry.chosenMode + 1));
    LOG_MESSAGE("Setting the popup menu default item.");
    selectedMode = entry.chosenMode >= 0 ? static_cast<uint32_t>(entry.chosenMode) : kNoSelection;
    LOG_MESSAGE("Done setting the popup menu items.");
    // With the current-resolution box on, the menu shows the current mode. selectedMode keeps
    // chosenMode until HandleNewDisplayResolutionSelection reads the menu further down.
    if (GetCheckbox(kCurrentResolutionBox) == 1 && entry.modeCount > 0)
        SetPopupMenuValue(displayControlWindow, kResolutionMenu, static_cast<int16_t>(entry.currentModeIndex + 1));
    // The full-screen drawing context is offered only on the main display.
    if (display != mainDisplay) {
        SetCheckbox(kFullScreenBox, false);
        SetControlActive(kFullScreenBox, false);
    } else {
        SetControlActive(kFullScreenBox, true);
    }
    SetDescription(display);
    // A display without a usable mode cannot be accepted.
    SetControlActive(kOKButton, entry.modeCount > 0);
    // Built from the preselected mode and set to its last entry. The following re-read builds the
    // list again for the mode in the menu and keeps that position if it still exists.
    BuildAvailableGameResolutions(true);
    HandleNewDisplayResolutionSelection();
    DrawScreenDisplay();
    LOG_EXIT();
}

void DisplayControl::SetDescription(uint32_t display)
{
    const Display& entry = displays[display];
    // The format string is chosen at run time; both variants take the renderer note and the video
    // memory, in that order.
    const std::string acceleration = Format(entry.accelerated ? "Has hardware acceleration.  %s.  Has %d MB video memory."
                                                              : "Has no hardware acceleration.  %s.  Has %d MB video memory.",
        entry.rendererNote, entry.videoMemory);
    LOG_MESSAGE("Seeing if there is an appropriate mode for this display.");
    std::string text;
    if (!entry.accelerated) {
        // With a single display the text suggests a remedy; with several displays it asks the user
        // to pick another one.
        text = numberOfDisplays < 2
            ? Format("Your display is not capable of accelerated OpenGL display at %d x %d pixels.  This is required for a good "
                     "experience.  If your video driver offers hardware acceleration, make sure it is installed and in use.",
                minimumGameWidth, minimumGameHeight)
            : Format("The selected display is not capable of hardware-accelerated OpenGL display at %d x %d pixels.  Please "
                     "select another display.",
                minimumGameWidth, minimumGameHeight);
    } else if (!entry.has16BitModes && !entry.has32BitModes) {
        text = numberOfDisplays < 2
            ? Format("Your display is not capable of displaying %d x %d pixels in millions or thousands of colors.  Luckily you "
                     "can try to run in the current screen resolution instead.",
                minimumGameWidth, minimumGameHeight)
            : Format("The selected display is not capable of displaying %d x %d pixels in millions or thousands of colors.  "
                     "Please select another display.",
                minimumGameWidth, minimumGameHeight);
    } else {
        const char* colours = entry.has16BitModes && entry.has32BitModes
            ? "millions and thousands of colors available"
            : (entry.has16BitModes ? "only thousands of colors available" : "only millions of colors available");
        if (display == mainDisplay)
            text = Format("Main display: currently set at %d x %d, %d Hz, %d bits.  Resolution of %d x %d, %s.  %s", entry.width,
                entry.height, entry.currentRefreshRate, entry.currentDepth, minimumGameWidth, minimumGameHeight, colours, acceleration.c_str());
        else
            text = Format("Display %d: currently set at %d x %d, %d Hz, %d bits.  Resolution of %d x %d, %s.  %s", display + 1,
                entry.width, entry.height, entry.currentRefreshRate, entry.currentDepth, minimumGameWidth, minimumGameHeight, colours,
                acceleration.c_str());
    }
    LOG_MESSAGE("Setting a dialog item text string.");
    SetControlText(displayControlWindow, kDescriptionText, text.c_str());
}

// Reads the 1-based resolution menu into selectedMode and the display's chosenMode; a value out of
// range clears both. The game-area list is then rebuilt keeping its menu position, the game size
// is re-read and the check boxes are refreshed.
bool DisplayControl::HandleNewDisplayResolutionSelection()
{
    LOG_FUNCTION();
    if (GetControlRef(displayControlWindow, kResolutionMenu) == nullptr) {
        LOG_VALUE("Could not get menu reference for item with ID %d in display control dialog.", kResolutionMenu);
        return LOG_FAILURE(false);
    }
    const int32_t value = GetPopupMenuValue(displayControlWindow, kResolutionMenu) - 1;
    if (selectedDisplay < numberOfDisplays) {
        Display& display = displays[selectedDisplay];
        const bool valid = value >= 0 && static_cast<uint32_t>(value) < display.modeCount;
        selectedMode = valid ? static_cast<uint32_t>(value) : kNoSelection;
        display.chosenMode = valid ? value : -1;
    }
    BuildAvailableGameResolutions(false);
    HandleNewGameResolutionSelection();
    SetDialogCheckboxes();
    LOG_RETURN(true);
}

bool DisplayControl::HandleNewGameResolutionSelection()
{
    LOG_FUNCTION();
    if (GetControlRef(displayControlWindow, kGameResolutionMenu) == nullptr) {
        LOG_VALUE("Could not get menu reference for item with ID %d in display control dialog.", kGameResolutionMenu);
        return LOG_FAILURE(false);
    }
    // With an empty list the game size keeps its previous value. Otherwise the menu value is
    // clamped to the list: for example, with 3 entries, a value of 0 becomes index 0 and a value
    // of 7 becomes index 2.
    if (gameResolutionCount > 0) {
        const int32_t value = GetPopupMenuValue(displayControlWindow, kGameResolutionMenu) - 1;
        const uint32_t k = static_cast<uint32_t>(std::clamp<int32_t>(value, 0, static_cast<int32_t>(gameResolutionCount) - 1));
        gameWidth = gameResolutionWidths[k];
        gameHeight = gameResolutionHeights[k];
    }
    SetDialogCheckboxes();
    LOG_RETURN(true);
}

// The game areas are the distinct sizes among the display's modes that fit inside the selected
// mode, kept in mode order and capped at 256. Example: for modes 800x600, 1024x768 at 60 Hz,
// 1024x768 at 75 Hz and 1280x1024, with 1024x768 selected, the list is 800x600 and 1024x768. With
// no selected mode the list is empty.
bool DisplayControl::BuildAvailableGameResolutions(bool selectLargest)
{
    LOG_FUNCTION();
    if (GetControlRef(displayControlWindow, kGameResolutionMenu) == nullptr) {
        LOG_VALUE("Could not get menu reference for item with ID %d in display control dialog.", kGameResolutionMenu);
        return LOG_FAILURE(false);
    }
    // Read before the menu is emptied, so the old position can be restored afterwards.
    const int32_t remembered = GetPopupMenuValue(displayControlWindow, kGameResolutionMenu);
    ControlMenu* menu = GetPopupMenuRef(displayControlWindow, kGameResolutionMenu);
    DeleteAllMenuItems(menu);
    gameResolutionCount = 0;
    if (const Mode* selected = SelectedMode(); selected != nullptr) {
        const Display& display = displays[selectedDisplay];
        for (uint32_t m = 0; m < display.modeCount && gameResolutionCount < kMaximumGameResolutions; ++m) {
            const Mode& mode = display.modes[m];
            if (mode.width > selected->width || mode.height > selected->height)
                continue;
            bool listed = false;
            for (uint32_t k = 0; k < gameResolutionCount && !listed; ++k)
                listed = gameResolutionWidths[k] == mode.width && gameResolutionHeights[k] == mode.height;
            if (listed)
                continue;
            gameResolutionWidths[gameResolutionCount] = mode.width;
            gameResolutionHeights[gameResolutionCount] = mode.height;
            ++gameResolutionCount;
        }
    }
    for (uint32_t k = 0; k < gameResolutionCount; ++k) {
        if (menu != nullptr)
            menu->AppendItem(Format("%d x %d pixels", gameResolutionWidths[k], gameResolutionHeights[k]).c_str());
    }
    const auto count = static_cast<int32_t>(gameResolutionCount);
    SetControlMaximumValue(displayControlWindow, kGameResolutionMenu, static_cast<int16_t>(count));
    // The last entry is chosen when selectLargest is set or when the old position is past the new
    // end; otherwise the old position is kept. An empty list gives 0.
    const int32_t value = selectLargest || remembered > count ? count : remembered;
    SetPopupMenuValue(displayControlWindow, kGameResolutionMenu, static_cast<int16_t>(value));
    LOG_RETURN(true);
}

// Sets the state of the check boxes and menus from the selected mode and the window and
// current-resolution boxes. The depth box comes first, the window case returns early, and the
// scale, current-resolution and full-screen rules follow in that order.
void DisplayControl::SetDialogCheckboxes()
{
    LOG_FUNCTION();
    const Mode* mode = SelectedMode();
    const bool offers16 = mode != nullptr && mode->has16Bit != 0;
    const bool offers32 = mode != nullptr && mode->has32Bit != 0;
    // With both depths the box starts off and may be changed; with 16 bits only it is on and fixed.
    const bool depthChoice = offers16 && offers32;
    // The 16-bit box is on only when the mode offers 16 bits alone. It is off when the mode offers
    // 32 bits alone, both depths, or there is no mode.
    SetCheckbox(kUse16BitBox, offers16 && !offers32);
    SetControlActive(kUse16BitBox, depthChoice);

    // In a window most controls are disabled. The 16-bit box follows the display's current depth,
    // scaling and full screen are off, and the current-resolution box is on. The game-area menu
    // and the window box keep their previous state.
    if (GetCheckbox(kRunInWindowBox) == 1) {
        for (int32_t id : { kResolutionMenu, kUse16BitBox, kScaleBox, kSquarePixelsBox, kFullScreenBox, kCurrentResolutionBox })
            SetControlActive(id, false);
        const bool sixteen = selectedDisplay < numberOfDisplays && displays[selectedDisplay].currentDepth == 16;
        SetCheckbox(kUse16BitBox, sixteen);
        SetCheckbox(kScaleBox, false);
        SetCheckbox(kFullScreenBox, false);
        SetCheckbox(kCurrentResolutionBox, true);
        LOG_RETURN();
    }

    for (int32_t id : { kResolutionMenu, kScaleBox, kSquarePixelsBox, kFullScreenBox, kCurrentResolutionBox })
        SetControlActive(id, true);
    // The scale box is on and enabled only when the mode is larger than the minimum in either
    // dimension, and it is reset on every call. Example: with a minimum of 800 x 600, a mode of
    // 800 x 600 leaves the box off and fixed.
    const bool larger = mode != nullptr && (mode->width > minimumGameWidth || mode->height > minimumGameHeight);
    SetCheckbox(kScaleBox, larger);
    SetControlActive(kScaleBox, larger);

    // Keeping the current resolution locks the resolution menu, the game-area menu, the 16-bit box
    // and the window box. The menu is moved to the current mode, but selectedMode is not re-read
    // here.
    if (GetCheckbox(kCurrentResolutionBox) == 1) {
        if (selectedDisplay < numberOfDisplays)
            SetPopupMenuValue(displayControlWindow, kResolutionMenu, static_cast<int16_t>(displays[selectedDisplay].currentModeIndex + 1));
        for (int32_t id : { kResolutionMenu, kGameResolutionMenu, kUse16BitBox, kRunInWindowBox })
            SetControlActive(id, false);
    } else {
        for (int32_t id : { kResolutionMenu, kGameResolutionMenu, kRunInWindowBox })
            SetControlActive(id, true);
        SetControlActive(kUse16BitBox, depthChoice);
    }

    if (selectedDisplay == mainDisplay) {
        SetControlActive(kFullScreenBox, true);
    } else {
        SetCheckbox(kFullScreenBox, false);
        SetControlActive(kFullScreenBox, false);
    }
    LOG_EXIT();
}

// Finds the mode whose id matches the display's current resolution, then moves the menu to it and
// records it as chosenMode; selectedMode is left unchanged. If no mode matches, nothing changes.
void DisplayControl::SetResolutionMenuToCurrentResolution()
{
    LOG_FUNCTION();
    if (GetPopupMenuRef(displayControlWindow, kResolutionMenu) == nullptr || selectedDisplay >= numberOfDisplays)
        LOG_RETURN();
    Display& display = displays[selectedDisplay];
    for (uint32_t p = 0; p < display.modeCount; ++p) {
        if (display.modes[p].resolutionID == display.currentResolutionID) {
            SetControlMaximumValue(displayControlWindow, kResolutionMenu, static_cast<int16_t>(display.modeCount));
            SetPopupMenuValue(displayControlWindow, kResolutionMenu, static_cast<int16_t>(p + 1));
            RedrawControl(displayControlWindow, kResolutionMenu);
            display.chosenMode = static_cast<int32_t>(p);
            LOG_RETURN();
        }
    }
    LOG_EXIT();
}

bool DisplayControl::SelectNewDisplay(int16_t x, int16_t y)
{
    LOG_FUNCTION();
    // Clicks outside the map pane, or with no displays at all, select nothing.
    if (x < mapBounds.left || x >= mapBounds.right || y < mapBounds.top || y >= mapBounds.bottom || numberOfDisplays == 0)
        LOG_RETURN(false);
    uint32_t clicked = kNoSelection;
    for (uint32_t d = 0; d < numberOfDisplays; ++d) {
        if (Contains(displays[d], x, y)) {
            clicked = d;
            break;
        }
    }
    // A click in the gap between pictures selects nothing.
    if (clicked == kNoSelection)
        LOG_RETURN(false);
    const uint32_t previous = selectedDisplay;
    HandleNewDisplaySelection(clicked);
    // In a window the clicked display is moved to its current resolution. Restoring `previous`
    // makes the second HandleNewDisplaySelection rebuild the menus around that mode instead of
    // returning early, unless the clicked display was already the selected one.
    if (GetCheckbox(kRunInWindowBox) == 1) {
        // In a window the clicked display is shown at its current resolution.
        selectedDisplay = clicked;
        SetResolutionMenuToCurrentResolution();
        selectedDisplay = previous;
        HandleNewDisplaySelection(clicked);
        SetResolutionMenuToCurrentResolution();
    }
    LOG_RETURN(true);
}

// The wrappers act on the static displayControlWindow, the same window the callbacks and the free
// helpers use.
void DisplayControl::SetCheckbox(int32_t id, bool on)
{
    ::SetCheckbox(displayControlWindow, id, on);
}

bool DisplayControl::SetResolutionMenuValue(uint32_t value)
{
    // `value` is 1-based, as for every popup menu here.
    return ::SetPopupMenuValue(displayControlWindow, kResolutionMenu, static_cast<int16_t>(value));
}

bool DisplayControl::SetControlActive(int32_t id, bool active)
{
    return ::SetControlActive(displayControlWindow, id, active);
}

int32_t DisplayControl::GetCheckbox(int32_t id)
{
    return ::GetCheckbox(displayControlWindow, id);
}
