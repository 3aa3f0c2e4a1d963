// The window-control utilities over a dialog's control registry: missing controls, values, texts, menus, tabs.
#include "foundation/MString.h"
#include "platform/ControlMenu.h"
#include "platform/ControlWindow.h"
#include "platform/WindowControls.h"

#include <gtest/gtest.h>

namespace {

using Kind = ControlWindow::Kind;

// Key filter for the text tests: accepts only ASCII digits, and its address is checked as stored.
bool DigitsOnly(uint32_t character)
{
    return character >= '0' && character <= '9';
}

TEST(WindowControls, MissingControlOrWindowChangesNothingAndAnswersZero)
{
    ControlWindow window;
    window.AddControl(1, Kind::kCheckbox);
    ControlMenu menu;
    MString text("kept");
    Rect bounds { 1, 2, 3, 4 };
    // Each call runs twice, on a window that lacks ID 99 and on a null window; both must fail the
    // same way, with false, zero, nullptr or kControlNotFoundErr.
    for (ControlWindow* target : { &window, static_cast<ControlWindow*>(nullptr) }) {
        const int32_t id = 99;
        EXPECT_EQ(GetControlRef(target, id), nullptr);
        EXPECT_FALSE(SetControlActive(target, id, false));
        EXPECT_FALSE(SetControlVisible(target, id, false));
        EXPECT_FALSE(SetControlRectangle(target, id, &bounds));
        EXPECT_FALSE(GetControlRectangle(target, id, &bounds));
        EXPECT_FALSE(RedrawControl(target, id));
        EXPECT_FALSE(SetControlMinimumValue(target, id, 3));
        EXPECT_FALSE(SetControlMaximumValue(target, id, 3));
        EXPECT_EQ(GetControlMinimumValue(target, id), 0);
        EXPECT_EQ(GetControlMaximumValue(target, id), 0);
        EXPECT_EQ(SetControlText(target, id, "x"), kControlNotFoundErr);
        EXPECT_EQ(SetControlEditText(target, id, "x"), kControlNotFoundErr);
        EXPECT_EQ(GetControlText(target, id, &text), kControlNotFoundErr);
        EXPECT_EQ(GetControlEditText(target, id, &text), kControlNotFoundErr);
        // Setters with no result are checked only through the getters that follow them.
        SetSliderValue(target, id, 0, 10, 5);
        EXPECT_EQ(GetSliderValue(target, id), 0);
        EXPECT_EQ(GetRadioButton(target, id), 0);
        EXPECT_EQ(GetCheckbox(target, id), 0);
        SetRadioButton(target, id, 2);
        SetCheckbox(target, id, true);
        EXPECT_FALSE(SetPopupMenuValue(target, id, 2));
        EXPECT_FALSE(SetScrollbarValue(target, id, 2));
        SetTabValue(target, id, 2);
        EXPECT_EQ(GetPopupMenuValue(target, id), 0);
        EXPECT_EQ(GetTabValue(target, id), 0);
        EXPECT_EQ(GetScrollbarValue(target, id), 0);
        EXPECT_FALSE(SetPopupMenuRef(target, id, &menu));
        EXPECT_EQ(GetPopupMenuRef(target, id), nullptr);
        SetPopupMenuDefault(target, id, 1);
        EXPECT_FALSE(SetControlKeyboardFocus(target, id));
        EXPECT_FALSE(SetControlTextFilter(target, id, DigitsOnly));
        EXPECT_FALSE(SetScrollbarSize(target, id, 0, 9, 3, 4));
        EXPECT_FALSE(SetControlIcon(target, id, 128));
        SwitchItemOfTabControl(target, id, 1, 2, 100);
    }
    // Output arguments handed to the failing getters must come back untouched.
    EXPECT_TRUE(text == "kept");
    EXPECT_EQ(bounds, (Rect { 1, 2, 3, 4 }));
    // The calls on ID 99 must not spill onto control 1 or move the keyboard focus.
    EXPECT_EQ(GetCheckbox(&window, 1), 0);
    EXPECT_EQ(window.KeyboardFocus(), 0u);
}

TEST(WindowControls, ValuesRangesAndStatesAreKeptPerControl)
{
    ControlWindow window;
    window.AddControl(10, Kind::kSlider);
    window.AddControl(11, Kind::kCheckbox, "Run in a window", 0, 1);
    window.AddControl(12, Kind::kRadioGroup);
    window.AddControl(13, Kind::kScrollbar);
    window.AddControl(14, Kind::kIcon);
    // Adding an ID that already exists returns the existing control unchanged rather than
    // replacing it.
    EXPECT_EQ(window.AddControl(10, Kind::kPushButton)->kind, Kind::kSlider) << "an existing ID is kept";

    // The slider's value is kept at full 32-bit width, while the minimum and maximum getters clamp
    // to the 16-bit range, so -100000 reads as -32768 and 100000 as 32767.
    SetSliderValue(&window, 10, -100000, 100000, 70000);
    EXPECT_EQ(GetSliderValue(&window, 10), 70000);
    EXPECT_EQ(GetControlMinimumValue(&window, 10), -32768) << "16-bit reads are clamped";
    EXPECT_EQ(GetControlMaximumValue(&window, 10), 32767);
    // The setter stores the raw value in the control record, checked through GetControlRef.
    EXPECT_TRUE(SetControlMaximumValue(&window, 10, 500));
    EXPECT_EQ(GetControlRef(&window, 10)->maximum, 500);
    EXPECT_TRUE(SetControlMinimumValue(&window, 10, -5));
    EXPECT_EQ(GetControlMinimumValue(&window, 10), -5);

    SetCheckbox(&window, 11, true);
    EXPECT_EQ(GetCheckbox(&window, 11), 1);
    SetCheckbox(&window, 11, false);
    EXPECT_EQ(GetCheckbox(&window, 11), 0);
    SetRadioButton(&window, 12, 3);
    EXPECT_EQ(GetRadioButton(&window, 12), 3);

    // Arguments are minimum, maximum, view size and current value, in that order, as the checks
    // below read them.
    EXPECT_TRUE(SetScrollbarSize(&window, 13, 1, 50, 10, 7));
    const ControlWindow::Control* scrollbar = GetControlRef(&window, 13);
    EXPECT_EQ(scrollbar->minimum, 1);
    EXPECT_EQ(scrollbar->maximum, 50);
    EXPECT_EQ(scrollbar->viewSize, 10);
    EXPECT_EQ(GetScrollbarValue(&window, 13), 7);
    EXPECT_TRUE(SetScrollbarValue(&window, 13, 9));
    EXPECT_EQ(GetScrollbarValue(&window, 13), 9);

    EXPECT_TRUE(SetControlIcon(&window, 14, 128));
    EXPECT_EQ(GetControlRef(&window, 14)->iconID, 128);

    const Rect bounds { 10, 20, 30, 220 };
    EXPECT_TRUE(SetControlRectangle(&window, 11, &bounds));
    Rect read {};
    EXPECT_TRUE(GetControlRectangle(&window, 11, &read));
    EXPECT_EQ(read, bounds);
    // A null output rectangle is refused with false even though the control exists.
    EXPECT_FALSE(GetControlRectangle(&window, 11, nullptr));

    // Changing activity or visibility also marks the control for redraw.
    EXPECT_TRUE(SetControlActive(&window, 11, false));
    EXPECT_TRUE(SetControlVisible(&window, 11, false));
    EXPECT_FALSE(GetControlRef(&window, 11)->active);
    EXPECT_FALSE(GetControlRef(&window, 11)->visible);
    EXPECT_TRUE(GetControlRef(&window, 11)->redrawRequested);
}

TEST(WindowControls, TextsRoundTripThroughMString)
{
    ControlWindow window;
    window.AddControl(20, Kind::kEditText, "start");
    MString text;
    EXPECT_EQ(GetControlEditText(&window, 20, &text), kControlNoErr);
    EXPECT_TRUE(text == "start");
    // Texts carry bytes above 127 through unchanged, with no conversion on either side.
    EXPECT_EQ(SetControlEditText(&window, 20, "Pilot \x8E"), kControlNoErr);
    EXPECT_EQ(GetControlText(&window, 20, &text), kControlNoErr);
    EXPECT_TRUE(text == "Pilot \x8E");
    EXPECT_EQ(SetControlText(&window, 20, ""), kControlNoErr);
    EXPECT_EQ(GetControlText(&window, 20, &text), kControlNoErr);
    EXPECT_EQ(text.Length(), 0);
    // A null text is a parameter error, distinct from the not-found error for a missing control.
    EXPECT_EQ(SetControlText(&window, 20, nullptr), kControlParamErr);
    EXPECT_EQ(GetControlText(&window, 20, nullptr), kControlParamErr);

    EXPECT_TRUE(SetControlTextFilter(&window, 20, DigitsOnly));
    EXPECT_EQ(GetControlRef(&window, 20)->keyFilter, &DigitsOnly);
    EXPECT_TRUE(SetControlKeyboardFocus(&window, 20));
    EXPECT_EQ(window.KeyboardFocus(), 20u);
    // TakeFocusRequest answers true once for the requested ID and then clears the request.
    EXPECT_TRUE(window.TakeFocusRequest(20));
    EXPECT_FALSE(window.TakeFocusRequest(20)) << "the focus request is taken once";
}

TEST(WindowControls, PopupMenuDefaultFollowsTheMenu)
{
    ControlWindow window;
    window.AddControl(30, Kind::kPopupMenu);
    ControlMenu menu;
    for (const char* item : { "800 x 600", "1024 x 768", "1280 x 1024" })
        menu.AppendItem(item);

    // Without a menu attached the default has nothing to select, so the value stays 0.
    SetPopupMenuDefault(&window, 30, 2);
    EXPECT_EQ(GetPopupMenuValue(&window, 30), 0) << "no menu yet: nothing changes";
    EXPECT_TRUE(SetPopupMenuRef(&window, 30, &menu));
    EXPECT_EQ(GetPopupMenuRef(&window, 30), &menu);
    struct Case {
        int16_t item;
        int16_t value;
    };
    // Items past the menu's end are clamped to its last item: 7 in a three-item menu selects 3,
    // and the maximum tracks the item count.
    for (const Case test : { Case { 2, 2 }, Case { 3, 3 }, Case { 7, 3 }, Case { 1, 1 } }) {
        SetPopupMenuDefault(&window, 30, test.item);
        EXPECT_EQ(GetPopupMenuValue(&window, 30), test.value) << test.item;
        EXPECT_EQ(GetControlMaximumValue(&window, 30), 3);
    }
    EXPECT_TRUE(SetPopupMenuValue(&window, 30, 2));
    EXPECT_EQ(GetPopupMenuValue(&window, 30), 2);

    // Emptying the menu and setting a default again leaves value and maximum at 0; a null menu is
    // ignored.
    DeleteAllMenuItems(&menu);
    EXPECT_EQ(menu.CountItems(), 0);
    EXPECT_EQ(menu.ItemText(1), nullptr);
    DeleteAllMenuItems(nullptr);
    SetPopupMenuDefault(&window, 30, 2);
    EXPECT_EQ(GetPopupMenuValue(&window, 30), 0);
    EXPECT_EQ(GetControlMaximumValue(&window, 30), 0);
}

TEST(WindowControls, SwitchingTabsShowsOnlyTheSelectedPane)
{
    struct Case {
        int32_t tabValue;
        int32_t visiblePane;
        bool focusCleared;
    };
    // Panes start at ID 100 for tab 1, so tab 3 shows 102; tab 4 would be 103, which does not
    // exist, and tab 0 is out of range, so neither shows a pane or clears the focus.
    const Case cases[] = { { 1, 100, true }, { 3, 102, true }, { 4, 0, false }, { 0, 0, false } };
    for (const Case& test : cases) {
        ControlWindow window;
        window.AddControl(50, Kind::kTabs);
        window.AddControl(60, Kind::kEditText);
        // Pane 103 is missing: looking it up and hiding it is skipped.
        for (uint32_t pane = 100; pane < 103; ++pane)
            window.AddControl(pane, Kind::kPane);
        // Focus is put on the edit field so that clearing it when a pane is shown can be seen.
        SetControlKeyboardFocus(&window, 60);

        SwitchItemOfTabControl(&window, 50, test.tabValue, 4, 100);
        for (uint32_t pane = 100; pane < 103; ++pane)
            EXPECT_EQ(GetControlRef(&window, static_cast<int32_t>(pane))->visible, static_cast<int32_t>(pane) == test.visiblePane)
                << "tab " << test.tabValue << " pane " << pane;
        EXPECT_EQ(window.KeyboardFocus(), test.focusCleared ? 0u : 60u) << "tab " << test.tabValue;
        // The tab control asks for a redraw in every case, even when no pane is shown.
        EXPECT_TRUE(GetControlRef(&window, 50)->redrawRequested);
    }
}

} // namespace
