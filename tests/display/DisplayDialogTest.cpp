// The display-selection dialog driven by a scripted user: menus, game resolutions, check boxes, map, OK and Quit.
#include "DisplayTestFixture.h"
#include "LogCapture.h"

#include "platform/ControlMenu.h"
#include "platform/WindowControls.h"

#include <functional>
#include <string>
#include <vector>

namespace displaytest {
namespace {

using Script = std::function<void(DisplayControl&, ControlWindow&, const SelectionDialog::Callbacks&)>;

// RunDialog calls Start before each flow, so a test may run several dialogs in turn against the
// same hardware description and preference store.
class DisplayDialogTest : public DisplaySelectionTest {
protected:
    // Runs the selection flow with the dialog; the script acts as the user, then OK (or `finish`) is pressed
    // unless the script ended the dialog itself. The flow's result.
    bool RunDialog(const Script& script, uint32_t finish = DisplayControl::kOKButton)
    {
        hardware.canShowDialogs = true;
        // Captures script and finish by reference. It runs only inside HandleDisplaySelection
        // below, while both still exist.
        hardware.dialog = [&](const char*, ControlWindow* window, const ScreenMap*, const SelectionDialog::Callbacks* callbacks) {
            script(*control, *window, *callbacks);
            // The finish press comes only if the dialog is still open, so a script that pressed OK
            // or Quit, or asked to close, is not overridden.
            if (!control->IsDialogDone())
                callbacks->controlChanged(callbacks->data, finish);
            return true;
        };
        Start();
        // In these tests this is true after an accepted OK, and false after Quit, a close request,
        // or refused OKs ended by Quit.
        return control->HandleDisplaySelection(true);
    }

    static void Press(const SelectionDialog::Callbacks& callbacks, uint32_t id) { callbacks.controlChanged(callbacks.data, id); }
    static void Choose(ControlWindow& window, const SelectionDialog::Callbacks& callbacks, uint32_t id, int16_t item)
    {
        // The new item is set in the window before the change is reported, so the control sees it.
        // Items count from 1.
        SetPopupMenuValue(&window, static_cast<int32_t>(id), item);
        Press(callbacks, id);
    }
    static void Toggle(ControlWindow& window, const SelectionDialog::Callbacks& callbacks, uint32_t id)
    {
        // Flips the box (0 becomes 1, any other value 0), then reports it as a user's click would.
        SetCheckbox(&window, static_cast<int32_t>(id), GetCheckbox(&window, static_cast<int32_t>(id)) == 0);
        Press(callbacks, id);
    }
    static void ClickDisplay(DisplayControl& control, const SelectionDialog::Callbacks& callbacks, uint32_t display)
    {
        const DisplayControl::Display& shown = control.displays[display];
        // Clicks the display's centre in the screen map, narrowed to the 16-bit coordinates the
        // mouse callback takes.
        callbacks.mouseDown(callbacks.data, static_cast<int16_t>(shown.mapCenterX), static_cast<int16_t>(shown.mapCenterY));
    }
    static std::vector<std::string> Items(ControlWindow& window, uint32_t id)
    {
        std::vector<std::string> items;
        const ControlMenu* menu = GetPopupMenuRef(&window, static_cast<int32_t>(id));
        // Menu items count from 1; a missing menu yields an empty list.
        for (int32_t item = 1; menu != nullptr && item <= menu->CountItems(); ++item)
            items.emplace_back(menu->ItemText(item));
        return items;
    }
    // The id must name a control in the window, because the result is dereferenced directly.
    static bool Active(ControlWindow& window, uint32_t id) { return GetControlRef(&window, static_cast<int32_t>(id))->active; }
};

// The game resolution menu lists the display's modes from the first up to the one chosen in the
// resolution menu, so choosing item 3 offers three sizes.
TEST_F(DisplayDialogTest, GameResolutionsAreTheModesUpToTheSelectedOne)
{
    hardware.displays = { Display(0, 0, { Mode(1024, 768), Mode(1152, 870), Mode(1280, 1024) }), Display(1024, 0, { Mode(1024, 768) }) };
    ASSERT_TRUE(RunDialog([&](DisplayControl& control, ControlWindow& window, const SelectionDialog::Callbacks& callbacks) {
        EXPECT_EQ(Items(window, DisplayControl::kGameResolutionMenu), std::vector<std::string>({ "1024 x 768 pixels" }));
        Choose(window, callbacks, DisplayControl::kResolutionMenu, 3);
        EXPECT_EQ(control.gameResolutionCount, 3u);
        EXPECT_EQ(Items(window, DisplayControl::kGameResolutionMenu),
            std::vector<std::string>({ "1024 x 768 pixels", "1152 x 870 pixels", "1280 x 1024 pixels" }));

        // Coming back to the display offers the game resolutions of its mode and takes the largest.
        ClickDisplay(control, callbacks, 1);
        EXPECT_EQ(control.selectedDisplay, 1u);
        ClickDisplay(control, callbacks, 0);
        // Mode index 2 is menu item 3; indices run one below the item numbers.
        EXPECT_EQ(control.selectedMode, 2u);
        EXPECT_EQ(GetPopupMenuValue(&window, DisplayControl::kGameResolutionMenu), 3);
        EXPECT_EQ(control.gameWidth, 1280u);
        EXPECT_EQ(control.gameHeight, 1024u);

        Choose(window, callbacks, DisplayControl::kGameResolutionMenu, 2);
        EXPECT_EQ(control.gameWidth, 1152u);
        // Choosing a smaller mode cuts the game list back to one entry and drops the game size to
        // it.
        Choose(window, callbacks, DisplayControl::kResolutionMenu, 1);
        EXPECT_EQ(control.gameResolutionCount, 1u);
        EXPECT_EQ(control.gameWidth, 1024u);
        EXPECT_EQ(control.gameHeight, 768u);
    }));
    // The last choice was resolution item 1, which is mode index 0.
    EXPECT_EQ(control->selectedMode, 0u);
}

TEST_F(DisplayDialogTest, ModeItemsNameSizeDepthRateAndTags)
{
    // Depth mask 48 reads as 16 & 32 bits, while 32 and 16 read as one depth each. A rate of 0
    // prints as LCD unless the fifth argument is false, in which case it prints 0 Hz. A false
    // fifth argument tags the mode unsafe and a true sixth argument tags it stretched; both tags
    // are joined with & when present.
    hardware.displays = { Display(0, 0,
        { Mode(1024, 768, 75, 48), Mode(1152, 870, 0, 32, false), Mode(1280, 960, 0, 16, true, true), Mode(1280, 1024, 0, 48),
            Mode(1600, 1200, 60, 32, false, true), Mode(1920, 1080, 85, 32, true, true) }) };
    ASSERT_TRUE(RunDialog([&](DisplayControl&, ControlWindow& window, const SelectionDialog::Callbacks&) {
        EXPECT_EQ(Items(window, DisplayControl::kResolutionMenu),
            std::vector<std::string>({
                "1024 x 768 - 16 & 32 bits - 75 Hz [current]",
                "1152 x 870 - 32 bits - 0 Hz [unsafe]",
                "1280 x 960 - 16 bits - LCD [stretched]",
                "1280 x 1024 - 16 & 32 bits - LCD",
                "1600 x 1200 - 32 bits - 60 Hz [stretched & unsafe]",
                "1920 x 1080 - 32 bits - 85 Hz [stretched]",
            }));
    }));
}

TEST_F(DisplayDialogTest, TheFullScreenBoxBelongsToTheMainDisplay)
{
    hardware.displays = { Display(0, 0, { Mode(1024, 768) }) };
    ASSERT_TRUE(RunDialog([&](DisplayControl&, ControlWindow& window, const SelectionDialog::Callbacks&) {
        EXPECT_EQ(GetCheckbox(&window, DisplayControl::kFullScreenBox), 1) << "one display: on";
    }));
    // The value the box showed when OK was pressed is the value the control keeps.
    EXPECT_TRUE(control->useFullScreen);

    hardware.displays = { Display(0, 0, { Mode(1024, 768) }), Display(1024, 0, { Mode(1024, 768) }) };
    ASSERT_TRUE(RunDialog([&](DisplayControl& control, ControlWindow& window, const SelectionDialog::Callbacks& callbacks) {
        EXPECT_EQ(GetCheckbox(&window, DisplayControl::kFullScreenBox), 0) << "two displays: off";
        // On the main display the box is off but can be changed. Selecting display 1 clears and
        // disables it, and returning to display 0 enables it again.
        EXPECT_TRUE(Active(window, DisplayControl::kFullScreenBox));
        Toggle(window, callbacks, DisplayControl::kFullScreenBox);
        ClickDisplay(control, callbacks, 1);
        EXPECT_EQ(GetCheckbox(&window, DisplayControl::kFullScreenBox), 0);
        EXPECT_FALSE(Active(window, DisplayControl::kFullScreenBox));
        ClickDisplay(control, callbacks, 0);
        EXPECT_TRUE(Active(window, DisplayControl::kFullScreenBox));
    }));
}

TEST_F(DisplayDialogTest, TheSixteenBitBoxFollowsTheModesDepths)
{
    struct Case {
        uint32_t depthMask;
        int32_t value;
        bool active;
    };
    // Mask 48 allows both depths, so the box is off and changeable. Mask 16 forces it on and mask
    // 32 forces it off, and either leaves it disabled.
    const Case cases[] = { { 48, 0, true }, { 16, 1, false }, { 32, 0, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depthMask);
        hardware.displays = { Display(0, 0, { Mode(1024, 768, 60, c.depthMask) }) };
        ASSERT_TRUE(RunDialog([&](DisplayControl&, ControlWindow& window, const SelectionDialog::Callbacks& callbacks) {
            EXPECT_EQ(GetCheckbox(&window, DisplayControl::kUse16BitBox), c.value);
            EXPECT_EQ(Active(window, DisplayControl::kUse16BitBox), c.active);
            Toggle(window, callbacks, DisplayControl::kUse16BitBox);
            // The box returns to its value every time the boxes are set, also after its own command.
            EXPECT_EQ(GetCheckbox(&window, DisplayControl::kUse16BitBox), c.value);
        }));
        // Box on means depth 16 and off means 32. With mask 48 the toggle does not stick, so the
        // depth is 32.
        EXPECT_EQ(control->colorDepth, c.value == 1 ? 16u : 32u);
    }
}

TEST_F(DisplayDialogTest, RunningInAWindowUsesTheCurrentResolution)
{
    // Listed third after 1600 x 1200 and 1024 x 768. The indices checked below put the modes in
    // size order: 1024 x 768 is index 0 and this one is index 1.
    DisplayKit::Resolution current = Mode(1280, 1024);
    hardware.displays = { Display(0, 0, { Mode(1600, 1200), Mode(1024, 768), current }) };
    hardware.displays[0].current = current;
    ASSERT_TRUE(RunDialog([&](DisplayControl& control, ControlWindow& window, const SelectionDialog::Callbacks& callbacks) {
        EXPECT_EQ(control.selectedMode, 0u) << "1024 x 768 is preselected";
        Toggle(window, callbacks, DisplayControl::kRunInWindowBox);
        // In a window every size and screen option is fixed, so all of these controls are
        // disabled.
        for (uint32_t id : { DisplayControl::kResolutionMenu, DisplayControl::kUse16BitBox, DisplayControl::kScaleBox,
                 DisplayControl::kSquarePixelsBox, DisplayControl::kFullScreenBox, DisplayControl::kCurrentResolutionBox })
            EXPECT_FALSE(Active(window, id)) << id;
        EXPECT_EQ(GetCheckbox(&window, DisplayControl::kCurrentResolutionBox), 1);
        EXPECT_EQ(GetCheckbox(&window, DisplayControl::kScaleBox), 0);
        EXPECT_EQ(GetCheckbox(&window, DisplayControl::kFullScreenBox), 0);
        EXPECT_EQ(GetPopupMenuValue(&window, DisplayControl::kResolutionMenu), 2);
        EXPECT_EQ(control.selectedMode, 1u) << "the current resolution, 1280 x 1024";
    }));
    // A window needs neither a captured screen nor a resolution change.
    EXPECT_TRUE(control->runInWindow);
    EXPECT_TRUE(control->useCurrentResolution);
    EXPECT_FALSE(control->useFullScreen);
    EXPECT_FALSE(control->needCapture);
    EXPECT_FALSE(control->needResolutionChange);
}

TEST_F(DisplayDialogTest, TheScreenMapShowsEachDisplaysState)
{
    // The second display is built with its last argument false; the third offers only 640 x 480
    // and ends up with no usable mode.
    hardware.displays = { Display(0, 0, { Mode(1024, 768) }), Display(1024, 0, { Mode(1024, 768) }, false),
        Display(2048, 0, { Mode(640, 480) }) };
    const ScreenMap::Colour red { 0xC000, 0x2000, 0x2000 };
    const ScreenMap::Colour orange { 0xE000, 0x7000, 0x0000 };
    const ScreenMap::Colour selected { 0x5000, 0x9000, 0xD000 };
    const ScreenMap::Colour green { 0x3000, 0xE000, 0x3000 };
    ASSERT_TRUE(RunDialog([&](DisplayControl& control, ControlWindow&, const SelectionDialog::Callbacks&) {
        const auto& shapes = control.GetScreenMap().Shapes();
        // Counts shapes of one kind and colour; a pen of 0 accepts any pen size.
        auto count = [&](ScreenMap::ShapeKind kind, const ScreenMap::Colour& colour, int16_t pen) {
            int32_t found = 0;
            for (const ScreenMap::Shape& shape : shapes)
                found += shape.kind == kind && shape.colour == colour && (pen == 0 || shape.penSize == pen) ? 1 : 0;
            return found;
        };
        ASSERT_FALSE(shapes.empty());
        EXPECT_EQ(shapes.front().kind, ScreenMap::ShapeKind::kPaintRect) << "the background first";
        EXPECT_EQ(count(ScreenMap::ShapeKind::kPaintRoundRect, red, 0), 1);
        EXPECT_EQ(count(ScreenMap::ShapeKind::kPaintRoundRect, orange, 0), 1);
        EXPECT_EQ(count(ScreenMap::ShapeKind::kPaintRect, selected, 0), 1) << "the main display's body";
        EXPECT_EQ(count(ScreenMap::ShapeKind::kPaintRoundRect, green, 0), 1) << "the game area";
        // A cross on the display without acceleration, an exclamation point on the one without usable modes.
        EXPECT_EQ(count(ScreenMap::ShapeKind::kLine, ScreenMap::Colour {}, 3), 4);
        EXPECT_EQ(count(ScreenMap::ShapeKind::kFrameRoundRect, ScreenMap::Colour {}, 1), 3);
        EXPECT_EQ(count(ScreenMap::ShapeKind::kFrameRoundRect, ScreenMap::Colour { 0xFFFF, 0xC800, 0x3000 }, 6), 1);
        // Side by side in the map, inside its bounds.
        EXPECT_LT(control.displays[0].mapRight, control.displays[1].mapRight);
        // At least 8 map units lie between each edge of the bounds and the outermost display.
        EXPECT_GE(control.displays[0].mapLeft, control.mapBounds.left + 8);
        EXPECT_LE(control.displays[2].mapRight, control.mapBounds.right - 8);
    }));
}

TEST_F(DisplayDialogTest, ClicksSelectDisplaysAndTheSelectedOneChangesNothing)
{
    hardware.displays = { Display(0, 0, { Mode(1024, 768) }), Display(1024, 0, { Mode(1280, 1024, 75) }) };
    ASSERT_TRUE(RunDialog([&](DisplayControl& control, ControlWindow& window, const SelectionDialog::Callbacks& callbacks) {
        LogCapture log;
        ClickDisplay(control, callbacks, 0);
        // Clicking the display that is already selected only logs.
        EXPECT_TRUE(log.Contains("The selected display was the same as the last one."));
        // A click inside the map but on no display, and one at the window's corner, both leave the
        // selection alone.
        callbacks.mouseDown(callbacks.data, static_cast<int16_t>(control.mapBounds.left + 1), static_cast<int16_t>(control.mapBounds.top + 1));
        callbacks.mouseDown(callbacks.data, 0, 0);
        EXPECT_EQ(control.selectedDisplay, 0u);
        ClickDisplay(control, callbacks, 1);
        EXPECT_EQ(control.selectedDisplay, 1u);
        // The resolution menu is rebuilt from display 1's only mode.
        EXPECT_EQ(Items(window, DisplayControl::kResolutionMenu), std::vector<std::string>({ "1280 x 1024 - 16 & 32 bits - 75 Hz [current]" }));
    }));
    EXPECT_EQ(control->selectedDisplay, 1u);
    EXPECT_EQ(control->selectedDevice, 2u);
}

TEST_F(DisplayDialogTest, OKStoresOrRemovesTheSelectionAndQuitEndsTheProgram)
{
    hardware.displays = { Display(0, 0, { Mode(1024, 768), Mode(1280, 1024) }) };
    // A script that does nothing, so RunDialog presses OK.
    ASSERT_TRUE(RunDialog([](DisplayControl&, ControlWindow&, const SelectionDialog::Callbacks&) {}));
    EXPECT_FALSE(DisplayControl::userSelectedQuit);
    EXPECT_TRUE(store->ResourceExists(DisplayControl::kPreferenceID)) << "remembered by default";
    EXPECT_FALSE(control->scaleGraphics) << "the mode is the game area's size: nothing to scale";

    // With the remember box turned off, OK deletes the stored preference instead of writing it.
    ASSERT_TRUE(RunDialog([](DisplayControl&, ControlWindow& window, const SelectionDialog::Callbacks& callbacks) {
        Toggle(window, callbacks, DisplayControl::kRememberBox);
    }));
    EXPECT_FALSE(store->ResourceExists(DisplayControl::kPreferenceID));

    LogCapture log;
    // Quit makes the flow return false and sets the static quit flag.
    EXPECT_FALSE(RunDialog([](DisplayControl&, ControlWindow&, const SelectionDialog::Callbacks&) {}, DisplayControl::kQuitButton));
    EXPECT_TRUE(DisplayControl::userSelectedQuit);
    EXPECT_TRUE(log.Contains("User elected to quit from the display control dialog."));
    EXPECT_EQ(DisplayControl::displayControlWindow, nullptr) << "the window is gone with the dialog";

    // A close request ends the flow with false, as Quit does.
    EXPECT_FALSE(RunDialog([](DisplayControl&, ControlWindow&, const SelectionDialog::Callbacks& callbacks) {
        callbacks.closeRequested(callbacks.data);
    }));
    EXPECT_TRUE(DisplayControl::userSelectedQuit);
}

TEST_F(DisplayDialogTest, ASelectionThatCannotBeEnteredKeepsTheDialogOpen)
{
    hardware.displays = { Display(0, 0, { Mode(1024, 768) }), Display(1024, 0, { Mode(640, 480) }) };
    // The main display has no graphics device, and display 1's 640 x 480 gives no usable mode.
    hardware.displays[0].hasDevice = false;
    LogCapture log;
    EXPECT_FALSE(RunDialog(
        [&](DisplayControl& control, ControlWindow& window, const SelectionDialog::Callbacks& callbacks) {
            // The main display has no graphics device: OK is refused and nothing is stored.
            Press(callbacks, DisplayControl::kOKButton);
            // The refused OK leaves the dialog open and logs the reason.
            EXPECT_FALSE(control.IsDialogDone());
            EXPECT_TRUE(log.Contains("Probably could not obtain graphics device handle."));
            // The other display has no usable mode: OK is disabled, and refused when pressed anyway.
            ClickDisplay(control, callbacks, 1);
            EXPECT_FALSE(Active(window, DisplayControl::kOKButton));
            EXPECT_EQ(control.selectedMode, DisplayControl::kNoSelection);
            // No usable mode leaves no selection and no game sizes.
            EXPECT_EQ(control.gameResolutionCount, 0u);
            Press(callbacks, DisplayControl::kOKButton);
            EXPECT_FALSE(control.IsDialogDone());
            EXPECT_TRUE(log.Contains("The selected display has no usable mode."));
        },
        DisplayControl::kQuitButton));
    EXPECT_FALSE(store->ResourceExists(DisplayControl::kPreferenceID));
}

TEST_F(DisplayDialogTest, WhereNoDialogCanBeShownTheDefaultIsTaken)
{
    hardware.displays = { Display(1024, 0, { Mode(1280, 1024) }), Display(0, 0, { Mode(1024, 768), Mode(1280, 1024) }) };
    for (const bool windowFails : { false, true }) {
        SCOPED_TRACE(windowFails ? "the dialog window could not be made" : "no dialog here");
        // With dialogs off, no dialog runs. With them on but no dialog hook, one attempt is
        // counted and fails. Either way the default is taken.
        hardware.canShowDialogs = windowFails;
        hardware.dialog = nullptr;
        hardware.dialogsRun = 0;
        Start();
        // Set before the flow to show that the default overrides it.
        control->runInWindow = true;
        ASSERT_TRUE(control->HandleDisplaySelection(true));
        EXPECT_EQ(hardware.dialogsRun, windowFails ? 1 : 0);
        // Display 1 sits at the origin and is the main display. Its first mode, 1024 x 768, is
        // taken full screen and scaled.
        EXPECT_EQ(control->selectedDisplay, 1u) << "the main display";
        EXPECT_EQ(control->selectedMode, 0u);
        EXPECT_TRUE(control->useFullScreen);
        EXPECT_TRUE(control->scaleGraphics);
        EXPECT_FALSE(control->runInWindow);
        EXPECT_EQ(control->gameWidth, 1024u);
        EXPECT_EQ(control->selectedDevice, 2u);
    }
}

} // namespace
} // namespace displaytest
