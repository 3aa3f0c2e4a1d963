// The control table and its per-frame update driven by synthetic input: clicks, hover, default keys, radio
// groups, check boxes, text editing, focus, lists, and the interface sound each action plays.
#include "InterfaceTestSupport.h"

#include "interface/DialogList.h"
#include "interface/DialogListItem.h"
#include "interface/Interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using interfacetest::Input;
using interfacetest::SoundRecorder;

// Indexes follow the order of the AddControl calls in TestDialog. kFirstRadio + 1 and + 2 are the
// second and third radio buttons, and kListArea is the user area that tests turn into a list.
constexpr int16_t kOkay = 0;
constexpr int16_t kCancel = 1;
constexpr int16_t kCheckBox = 2;
constexpr int16_t kFirstRadio = 3;
constexpr int16_t kLabel = 6;
constexpr int16_t kNameField = 7;
constexpr int16_t kListArea = 8;
constexpr int16_t kSecondField = 9;
constexpr int16_t kHiddenButton = 10;
constexpr int16_t kUserArea = 11;

// Dialog 500 in the 800 x 600 dialog space (screen coordinates, y downward).
DialogResourceBuilder TestDialog()
{
    // Each AddControl takes left, top, right and bottom in screen coordinates, then the text and a
    // second string. For example, OK spans x 10 to 110 and y 10 to 50.
    DialogResourceBuilder builder;
    builder.AddControl(kButtonControl, 10, 10, 110, 50, "OK", "");
    builder.AddControl(kButtonControl, 120, 10, 220, 50, "Cancel", "");
    builder.AddControl(kCheckBoxControl, 10, 60, 110, 90, "Sound", "");
    builder.AddControl(kRadioButtonControl, 10, 100, 60, 130, "A", "");
    builder.AddControl(kRadioButtonControl, 70, 100, 120, 130, "B", "");
    builder.AddControl(kRadioButtonControl, 130, 100, 180, 130, "C", "");
    builder.AddControl(kStaticTextControl, 10, 140, 200, 170, "Label", "");
    builder.AddControl(kEditTextControl, 10, 180, 210, 210, "", "");
    builder.AddControl(kUserAreaControl, 10, 220, 210, 400, "", "<tf=M>");
    builder.AddControl(kEditTextControl, 220, 180, 420, 210, "Second", "");
    builder.AddControl(kButtonControl, 300, 10, 400, 50, "Hidden", "");
    builder.AddControl(kUserAreaControl, 300, 60, 400, 90, "", "");
    return builder;
}

// Fixture that drives dialog 500 frame by frame. input queues the synthetic events, sounds
// collects the sound IDs played, and over and last receive UpdateDialogControls' outputs.
class DialogControlsTest : public interfacetest::GLContextTest {
protected:
    void SetUp() override
    {
        GLContextTest::SetUp();
        ASSERT_TRUE(interfacetest::LoadTestFonts());
        interfacetest::ResetInterfaceState();
        ASSERT_TRUE(interfacetest::InstallDialogs(temp.Path(), {{500, TestDialog()}}));
        ASSERT_TRUE(InitializeDialogControls(500));
    }

    void TearDown() override
    {
        interfacetest::UnloadTestFonts();
        GLContextTest::TearDown();
    }

    // One frame of the dialog; returns the activated control.
    int16_t Frame()
    {
        // over gets the hovered control or -1, and last gets the last event handled; the return
        // value is the control activated in this frame.
        return UpdateDialogControls(&over, &last);
    }
    // Press in one frame, release in the next; returns what the release frame activated.
    int16_t Click(int32_t x, int32_t y)
    {
        input.Press(x, y);
        Frame();
        input.Release(x, y);
        // Only the release frame's activation is returned; the press frame's result is dropped.
        return Frame();
    }
    // The centre of a control in screen coordinates.
    static int32_t CentreX(int16_t item) { return (controls[item].bounds.left + controls[item].bounds.right) / 2; }
    static int32_t CentreY(int16_t item) { return (controls[item].bounds.top + controls[item].bounds.bottom) / 2; }
    int16_t ClickOn(int16_t item) { return Click(CentreX(item), CentreY(item)); }
    // Copies the text so the comparison survives later edits to the table.
    static std::string Text(int16_t item) { return GetEditItemText(item); }

    testsupport::TempFolder temp;
    SoundRecorder sounds;
    Input input;
    int16_t over = -1;
    MEventStructure last;
};

TEST_F(DialogControlsTest, LayingOutCopiesTheDefinitionAndResetsTheState)
{
    // Twelve controls. The focus starts in kNameField, the first edit text control in table order.
    EXPECT_EQ(numberControls, 12);
    EXPECT_EQ(textFocus, kNameField);
    EXPECT_EQ(defaultOkayButton, kNoDialogControl);
    EXPECT_FALSE(specialKeyEventHandling);
    // Changes to the table never reach the definition: laying out again starts afresh.
    SetEditItemText(kSecondField, "changed");
    DialogControlOn(kCheckBox);
    SetDefaultOkayButton(kOkay);
    SetSpecialKeyEventHandling();
    ASSERT_TRUE(InitializeDialogControls(500));
    EXPECT_EQ(Text(kSecondField), "Second");
    EXPECT_EQ(GetDialogControlState(kCheckBox), kControlOff);
    EXPECT_EQ(defaultOkayButton, kNoDialogControl);
    EXPECT_FALSE(specialKeyEventHandling);
    // Nothing queued and the pointer over no control: nothing happens.
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(over, -1);
    EXPECT_TRUE(sounds.Played().empty());
}

TEST_F(DialogControlsTest, ClicksNeedPressAndReleaseOverTheSameControl)
{
    // The press moves the pointer onto OK, so the hover sound comes before the click sound.
    EXPECT_EQ(ClickOn(kOkay), kOkay);
    EXPECT_EQ(GetDialogControlState(kOkay), kControlOn);
    EXPECT_EQ(sounds.Played(), (std::vector<uint32_t> {kHoverSound, kClickSound}));
    EXPECT_EQ(last.type, MEventStructure::kMouseUp);

    // A fast click, press and release within one frame, counts like a slow one.
    sounds.Clear();
    input.Press(CentreX(kCancel), CentreY(kCancel));
    input.Release(CentreX(kCancel), CentreY(kCancel));
    EXPECT_EQ(Frame(), kCancel);
    EXPECT_EQ(GetDialogControlState(kCancel), kControlOn);
    EXPECT_EQ(sounds.Played(), (std::vector<uint32_t> {kClickSound, kHoverSound}));
    EXPECT_EQ(Frame(), -1) << "the click is taken once";

    // Pressed on one control and released over another in the same frame: neither is activated, and the press
    // is judged where it happened, not where the pointer ends the frame.
    sounds.Clear();
    // Only the click sound plays and nothing is activated: the press was on OK, and the pointer
    // ends over Cancel without a hover sound.
    input.Press(CentreX(kOkay), CentreY(kOkay));
    input.Release(CentreX(kCancel), CentreY(kCancel));
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(sounds.Played(), (std::vector<uint32_t> {kClickSound}));

    // Released outside the pressed control: the click sound, no activation, even with Return in the same frame.
    sounds.Clear();
    // The press frame activates nothing. Releasing at (500, 500), on no control, cancels the
    // click, and Return queued in the same frame does not trigger the default OK button either.
    SetDefaultOkayButton(kOkay);
    input.Press(CentreX(kCancel), CentreY(kCancel));
    EXPECT_EQ(Frame(), -1);
    input.Release(500, 500);
    input.Key(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(sounds.Played(), (std::vector<uint32_t> {kClickSound}));

    // A press on no control plays nothing on release.
    sounds.Clear();
    // (700, 500) is on no control, so the release plays no sound.
    EXPECT_EQ(Click(700, 500), -1);
    EXPECT_TRUE(sounds.Played().empty());
}

TEST_F(DialogControlsTest, HoverSoundPlaysWhenThePointerReachesAnotherControl)
{
    struct Step {
        int32_t x;
        int32_t y;
        int16_t over;
        bool sound;
    };
    // Each step moves the pointer and runs one frame. The sound plays only when over changes to a
    // different control, so moving 5 units inside OK is silent, while returning to Cancel after
    // the label is heard again because over was -1 in between.
    const Step steps[] = {
        {CentreX(kOkay), CentreY(kOkay), kOkay, true},
        {CentreX(kOkay) + 5, CentreY(kOkay), kOkay, false},
        {CentreX(kCancel), CentreY(kCancel), kCancel, true},
        // Static text is inactive: never hovered.
        {CentreX(kLabel), CentreY(kLabel), -1, false},
        {CentreX(kCancel), CentreY(kCancel), kCancel, true},
        // User areas are hovered; a control's edge is outside it.
        {CentreX(kUserArea), CentreY(kUserArea), kUserArea, true},
        {controls[kUserArea].bounds.left, CentreY(kUserArea), -1, false},
    };
    for (const Step& step : steps) {
        sounds.Clear();
        input.Move(step.x, step.y);
        Frame();
        EXPECT_EQ(over, step.over) << step.x << ", " << step.y;
        EXPECT_EQ(sounds.Played().size(), step.sound ? 1u : 0u);
        // lastItemOver tracks the hovered control, using kNoDialogControl where over is -1.
        EXPECT_EQ(lastItemOver, step.over == -1 ? kNoDialogControl : step.over);
    }
}

TEST_F(DialogControlsTest, HiddenActiveControlsAreClickedButNotHovered)
{
    // Hidden but active: the pointer over it is not reported as hover, yet a click still activates
    // it; once inactive, the click returns -1.
    SetDialogControlVisible(kHiddenButton, false);
    input.Move(CentreX(kHiddenButton), CentreY(kHiddenButton));
    Frame();
    EXPECT_EQ(over, -1);
    EXPECT_EQ(ClickOn(kHiddenButton), kHiddenButton);
    SetDialogControlActive(kHiddenButton, false);
    EXPECT_EQ(ClickOn(kHiddenButton), -1);
}

TEST_F(DialogControlsTest, DefaultKeysActivateActiveDefaultControls)
{
    struct Case {
        SDL_Scancode key;
        int16_t okay;
        int16_t cancel;
        bool okayActive;
        int16_t result;
    };
    // Return activates only an active default OK and Escape only a default cancel. A default index
    // of -1 or kNoDialogControl yields -1, and one control may serve as both.
    const Case cases[] = {
        {SDL_SCANCODE_RETURN, kOkay, kCancel, true, kOkay},
        {SDL_SCANCODE_ESCAPE, kOkay, kCancel, true, kCancel},
        {SDL_SCANCODE_RETURN, kOkay, kCancel, false, -1},
        {SDL_SCANCODE_RETURN, -1, kCancel, true, -1},
        {SDL_SCANCODE_ESCAPE, kOkay, static_cast<int16_t>(kNoDialogControl), true, -1},
        // Both keys on one control, as the pause screen has it.
        {SDL_SCANCODE_ESCAPE, kOkay, kOkay, true, kOkay},
    };
    for (const Case& test : cases) {
        // Re-lays out the dialog for each case, so the defaults and the inactive OK from earlier
        // cases do not carry over.
        ASSERT_TRUE(InitializeDialogControls(500));
        SetDefaultOkayButton(test.okay);
        SetDefaultCancelButton(test.cancel);
        SetDialogControlActive(kOkay, test.okayActive);
        input.Key(test.key);
        EXPECT_EQ(Frame(), test.result) << test.key;
    }
    // Activation by a default key plays no sound.
    EXPECT_TRUE(sounds.Played().empty());
}

TEST_F(DialogControlsTest, RadioButtonsTurnTheirGroupOffAndCheckBoxesToggle)
{
    // Switching on B turns A off and leaves C off; clicking B again keeps it on.
    DialogControlOn(kFirstRadio);
    EXPECT_EQ(ClickOn(kFirstRadio + 1), kFirstRadio + 1);
    EXPECT_EQ(GetDialogControlState(kFirstRadio), kControlOff);
    EXPECT_EQ(GetDialogControlState(kFirstRadio + 1), kControlOn);
    EXPECT_EQ(GetDialogControlState(kFirstRadio + 2), kControlOff);
    EXPECT_EQ(ClickOn(kFirstRadio + 1), kFirstRadio + 1);
    EXPECT_EQ(GetDialogControlState(kFirstRadio + 1), kControlOn);
    // Radio buttons of another group are left alone.
    DialogResourceBuilder twoGroups;
    // Five 50-unit controls side by side at x = 10 + 60 * i; the middle one breaks the sequence,
    // so controls 3 and 4 form a group apart from controls 0 and 1.
    for (const uint32_t kind : {6u, 6u, 4u, 6u, 6u})
        twoGroups.AddControl(kind, 10 + 60 * static_cast<int32_t>(twoGroups.ControlCount()), 10,
            60 + 60 * static_cast<int32_t>(twoGroups.ControlCount()), 40, "", "");
    // Dialog 500 is installed again next to 501, so the re-layout of 500 further down still finds
    // it.
    ASSERT_TRUE(interfacetest::InstallDialogs(temp.Path(), {{500, TestDialog()}, {501, twoGroups}}));
    ASSERT_TRUE(InitializeDialogControls(501));
    DialogControlOn(0);
    DialogControlOn(3);
    EXPECT_EQ(ClickOn(4), 4);
    EXPECT_EQ(GetDialogControlState(0), kControlOn);
    EXPECT_EQ(GetDialogControlState(3), kControlOff);
    EXPECT_EQ(GetDialogControlState(4), kControlOn);

    ASSERT_TRUE(InitializeDialogControls(500));
    EXPECT_EQ(ClickOn(kCheckBox), kCheckBox);
    EXPECT_EQ(GetDialogControlState(kCheckBox), kControlOn);
    EXPECT_EQ(ClickOn(kCheckBox), kCheckBox);
    EXPECT_EQ(GetDialogControlState(kCheckBox), kControlOff);
    // A click leaves a state that is neither on nor off unchanged, as the expectation of 7 shows.
    SetDialogControlState(kCheckBox, static_cast<ControlState>(7));
    EXPECT_EQ(ClickOn(kCheckBox), kCheckBox);
    EXPECT_EQ(GetDialogControlState(kCheckBox), 7);
}

TEST_F(DialogControlsTest, TypingFillsTheFocusedFieldUpToThirtyTwoCharacters)
{
    // Eleven characters are typed into the starting focus, moving the caret to 11, with one type
    // sound per character.
    input.Type("Hello World");
    Frame();
    EXPECT_EQ(Text(kNameField), "Hello World");
    EXPECT_EQ(controls[kNameField].cursor, 11);
    EXPECT_EQ(sounds.Played(), std::vector<uint32_t>(11, kTypeSound));

    sounds.Clear();
    // Only 21 of the 40 characters fit (11 + 21 = 32), and only the accepted ones play a sound.
    input.Type(std::string(40, 'z'));
    Frame();
    EXPECT_EQ(controls[kNameField].textLength, 32);
    EXPECT_EQ(Text(kNameField), "Hello World" + std::string(21, 'z'));
    EXPECT_EQ(sounds.Played().size(), 21u);
    // Backspace brings the text to 31 characters, "q" fills it to 32, and "r" is refused.
    input.Key(SDL_SCANCODE_BACKSPACE);
    input.Type("q");
    input.Type("r");
    Frame();
    EXPECT_EQ(Text(kNameField), "Hello World" + std::string(20, 'z') + "q");

    // An inactive field takes no keys.
    SetEditItemText(kNameField, "abc");
    // An inactive field ignores both typing and Backspace.
    SetDialogControlActive(kNameField, false);
    input.Type("x");
    input.Key(SDL_SCANCODE_BACKSPACE);
    Frame();
    EXPECT_EQ(Text(kNameField), "abc");
}

TEST_F(DialogControlsTest, EditingKeysMoveTheCaretAndDeleteOrReplaceSelections)
{
    struct Case {
        const char* name;
        const char* start;
        std::function<void(Input&)> keys;
        const char* text;
        int32_t cursor;
    };
    // Holds left Shift across the repeated key presses so each one extends the selection.
    const auto shiftKey = [](Input& in, SDL_Scancode key, int times) {
        in.KeyDown(SDL_SCANCODE_LSHIFT);
        for (int i = 0; i < times; ++i)
            in.Key(key);
        in.KeyUp(SDL_SCANCODE_LSHIFT);
    };
    // Each case sets the start text, with the caret ending after it, then queues its keys and runs
    // one frame. For example, in "a plain arrow drops the selection", "abcd" with two Shift-Lefts
    // selects "cd" with the caret at 2; the plain Left moves the caret to 1, and Backspace removes
    // 'a', leaving "bcd" with the caret at 0.
    const Case cases[] = {
        {"backspace at the end", "abc", [](Input& in) { in.Key(SDL_SCANCODE_BACKSPACE); }, "ab", 2},
        {"delete at the start", "abc", [](Input& in) { in.Key(SDL_SCANCODE_HOME); in.Key(SDL_SCANCODE_DELETE); },
            "bc", 0},
        {"delete at the end does nothing", "abc", [](Input& in) { in.Key(SDL_SCANCODE_DELETE); }, "abc", 3},
        {"insert after moving left", "abc", [](Input& in) { in.Key(SDL_SCANCODE_LEFT); in.Type("X"); }, "abXc", 3},
        {"right stops at the end", "ab", [](Input& in) { in.Key(SDL_SCANCODE_RIGHT); in.Type("c"); }, "abc", 3},
        {"home then backspace", "abc", [](Input& in) { in.Key(SDL_SCANCODE_HOME); in.Key(SDL_SCANCODE_BACKSPACE); },
            "abc", 0},
        {"end after home", "abc", [](Input& in) { in.Key(SDL_SCANCODE_HOME); in.Key(SDL_SCANCODE_END); in.Type("d"); },
            "abcd", 4},
        {"shift-left selects, backspace deletes it", "abcd",
            [&](Input& in) { shiftKey(in, SDL_SCANCODE_LEFT, 2); in.Key(SDL_SCANCODE_BACKSPACE); }, "ab", 2},
        {"a selection is replaced by one character", "abcd",
            [&](Input& in) { shiftKey(in, SDL_SCANCODE_LEFT, 3); in.Type("Z"); }, "aZ", 2},
        {"shift-right from the start", "abcd",
            [&](Input& in) { in.Key(SDL_SCANCODE_HOME); shiftKey(in, SDL_SCANCODE_RIGHT, 2); in.Key(SDL_SCANCODE_DELETE); },
            "cd", 0},
        {"command-a selects all, a key replaces it", "abcd", [](Input& in) {
             in.KeyDown(SDL_SCANCODE_LGUI);
             in.Type("a");
             in.KeyUp(SDL_SCANCODE_LGUI);
             in.Type("q");
         }, "q", 1},
        {"a plain arrow drops the selection", "abcd",
            [&](Input& in) { shiftKey(in, SDL_SCANCODE_LEFT, 2); in.Key(SDL_SCANCODE_LEFT); in.Key(SDL_SCANCODE_BACKSPACE); },
            "bcd", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Re-laid out for each case, so a selection or caret left by one case does not reach the
        // next.
        ASSERT_TRUE(InitializeDialogControls(500));
        SetEditItemText(kNameField, test.start);
        test.keys(input);
        Frame();
        EXPECT_EQ(Text(kNameField), test.text);
        EXPECT_EQ(controls[kNameField].cursor, test.cursor);
        // textLength must match the string the field ends with.
        EXPECT_EQ(controls[kNameField].textLength, static_cast<int32_t>(strlen(test.text)));
    }
}

TEST_F(DialogControlsTest, ClickingAFieldPlacesTheCaretAndShiftClickSelects)
{
    SetEditItemText(kSecondField, "abcdef");
    const DialogControl& field = controls[kSecondField];
    const double width = DialogTextWidth(field.text, 6, field.fontType);
    // The field centres its text, so the left edge is the centre of the bounds minus half the text
    // width.
    const double start = (field.bounds.left + field.bounds.right) / 2.0 - width / 2.0;
    // The boundary after "ab" and the one after "abcde".
    const int32_t afterTwo = static_cast<int32_t>(start + DialogTextWidth(field.text, 2, field.fontType) + 0.5);
    const int32_t afterFive = static_cast<int32_t>(start + DialogTextWidth(field.text, 5, field.fontType) + 0.5);

    // Clicking in the second field moves the focus there and puts the caret at the clicked
    // boundary, after "ab".
    EXPECT_EQ(Click(afterTwo, CentreY(kSecondField)), kSecondField);
    EXPECT_EQ(textFocus, kSecondField);
    EXPECT_EQ(field.cursor, 2);
    // The first backspace drops the empty selection the click left, the second deletes.
    input.Key(SDL_SCANCODE_BACKSPACE);
    Frame();
    EXPECT_EQ(Text(kSecondField), "abcdef");
    input.Key(SDL_SCANCODE_BACKSPACE);
    Frame();
    EXPECT_EQ(Text(kSecondField), "acdef");
    // The earlier Backspace removed 'b', leaving the caret at 1, so "B" goes back where 'b' was.
    input.Type("B");
    Frame();
    EXPECT_EQ(Text(kSecondField), "aBcdef");

    // Shift-click after the caret selects from the old caret to the click.
    input.KeyDown(SDL_SCANCODE_LSHIFT);
    // The caret stays at 2 after typing "B"; shift-clicking at the boundary measured after five
    // characters selects 2 to 5, and Delete removes "cde", leaving "aBf".
    Click(afterFive, CentreY(kSecondField));
    input.KeyUp(SDL_SCANCODE_LSHIFT);
    Frame();
    EXPECT_TRUE(field.selectionActive);
    EXPECT_EQ(field.selectionStart, 2);
    EXPECT_EQ(field.selectionEnd, 5);
    input.Key(SDL_SCANCODE_DELETE);
    Frame();
    EXPECT_EQ(Text(kSecondField), "aBf");

    // Left of the text the caret goes to the start, right of it to the end.
    EXPECT_EQ(Click(controls[kSecondField].bounds.left + 2, CentreY(kSecondField)), kSecondField);
    EXPECT_EQ(field.cursor, 0);
    EXPECT_EQ(Click(controls[kSecondField].bounds.right - 2, CentreY(kSecondField)), kSecondField);
    EXPECT_EQ(field.cursor, 3);

    // Dragging across the text selects what it passes.
    SetEditItemText(kSecondField, "abcdef");
    // Press, drag and release each take one frame, and the selection covers the boundaries passed
    // from 2 to 5.
    input.Press(afterTwo, CentreY(kSecondField));
    Frame();
    input.Drag(afterFive, CentreY(kSecondField));
    Frame();
    input.Release(afterFive, CentreY(kSecondField));
    Frame();
    EXPECT_TRUE(field.selectionActive);
    EXPECT_EQ(field.selectionStart, 2);
    EXPECT_EQ(field.selectionEnd, 5);
}

TEST_F(DialogControlsTest, TabWalksTheFocusOverFieldsAndLists)
{
    DialogListItem list;
    ASSERT_TRUE(list.Initialize(3));
    // Attaching the list makes kListArea focusable. From kNameField, Tab moves through 8, 9, wraps
    // to 7 and comes back to 8 in index order.
    SetDialogListItem(kListArea, &list);
    EXPECT_EQ(textFocus, kNameField);
    const uint16_t order[] = {kListArea, kSecondField, kNameField, kListArea};
    for (const uint16_t expected : order) {
        input.Key(SDL_SCANCODE_TAB);
        Frame();
        EXPECT_EQ(textFocus, expected);
    }
    // With special key handling on, Tab leaves the focus at 8, and Backspace and Delete leave the
    // second field ("keep") untouched even while it has the focus.
    SetSpecialKeyEventHandling();
    SetEditItemText(kListArea + 1, "keep");
    input.Key(SDL_SCANCODE_TAB);
    Frame();
    EXPECT_EQ(textFocus, kListArea);
    textFocus = kSecondField;
    input.Key(SDL_SCANCODE_BACKSPACE);
    input.Key(SDL_SCANCODE_DELETE);
    Frame();
    EXPECT_EQ(Text(kSecondField), "keep");
}

TEST_F(DialogControlsTest, ListsMoveTheirSelectionByKeysAndPointer)
{
    DialogListItem list;
    ASSERT_TRUE(list.Initialize(40));
    for (int32_t row = 0; row < 20; ++row)
        list.AddItemText(("Row " + std::to_string(row)).c_str());
    SetDialogListItem(kListArea, &list);
    ASSERT_EQ(controls[kListArea].kind, kListControl);
    // The area is 180 units tall and rows are 18 units, so ten rows are visible.
    ASSERT_EQ(list.numberVisible, 10);
    textFocus = kListArea;

    struct Step {
        SDL_Scancode key;
        int32_t selection;
        int32_t first;
    };
    // Down moves one row; Page Down moves nine to row 10 and scrolls so it is the last visible row
    // (first 1). End goes to 19 with first 10. Down at the end and Up at the start clamp, Page Up
    // goes to 9 with first 9, and Home returns to 0.
    const Step steps[] = {
        {SDL_SCANCODE_DOWN, 1, 0},
        {SDL_SCANCODE_PAGEDOWN, 10, 1},
        {SDL_SCANCODE_END, 19, 10},
        {SDL_SCANCODE_DOWN, 19, 10},
        {SDL_SCANCODE_UP, 18, 10},
        {SDL_SCANCODE_PAGEUP, 9, 9},
        {SDL_SCANCODE_HOME, 0, 0},
        {SDL_SCANCODE_UP, 0, 0},
    };
    for (const Step& step : steps) {
        input.Key(step.key);
        Frame();
        EXPECT_EQ(list.selection, step.selection) << step.key;
        EXPECT_EQ(list.firstVisible, step.first) << step.key;
    }
    EXPECT_TRUE(sounds.Played().empty());

    // A click on the fourth shown row selects it and gives the list the focus.
    textFocus = kNameField;
    list.firstVisible = 5;
    const DialogControl& area = controls[kListArea];
    // Three rows of 18 plus half a row from the top lands in the fourth visible row, which is row
    // 5 + 3 = 8.
    EXPECT_EQ(Click(area.bounds.left + 20, area.bounds.top + 3 * 18 + 9), kListArea);
    EXPECT_EQ(list.selection, 8);
    EXPECT_EQ(textFocus, kListArea);
    EXPECT_EQ(GetDialogListSelection(kListArea), 8);
    EXPECT_STREQ(GetDialogListSelectedText(kListArea), "Row 8");

    // The scroll strip: its ends step one row in every frame of a press (the release frame included), a point in
    // between scrolls to its fraction.
    const int32_t strip = area.bounds.right - 8;
    Click(strip, area.bounds.top + 4);
    EXPECT_EQ(list.firstVisible, 3);
    input.Press(strip, area.bounds.bottom - 4);
    Frame();
    EXPECT_EQ(list.firstVisible, 4);
    Frame();
    Frame();
    EXPECT_EQ(list.firstVisible, 6);
    input.Release(strip, area.bounds.bottom - 4);
    Frame();
    EXPECT_EQ(list.firstVisible, 7);
    // The track excludes 24 units at each end. A click halfway along it scrolls halfway through
    // the range of 0 to 10 first rows, giving 5. Near the top it gives 0 and near the bottom 10,
    // and the selection stays at 8 throughout.
    Click(strip, area.bounds.top + 24 + static_cast<int32_t>((area.height - 48) / 2));
    EXPECT_EQ(list.firstVisible, 5);
    Click(strip, area.bounds.top + 30);
    EXPECT_EQ(list.firstVisible, 0);
    Click(strip, area.bounds.bottom - 20);
    EXPECT_EQ(list.firstVisible, 10);
    EXPECT_EQ(list.selection, 8);
}

TEST_F(DialogControlsTest, ListsWithNoRowsTakeNoStepAndFocusGoesToTheFirstList)
{
    DialogResourceBuilder listsOnly;
    listsOnly.AddControl(kButtonControl, 0, 0, 50, 20, "OK", "");
    // The user area is only 10 units tall, so the short list attached to it later shows no rows.
    listsOnly.AddControl(kUserAreaControl, 0, 100, 200, 110, "", "<bg=10101000>");
    listsOnly.AddControl(kUserAreaControl, 0, 200, 200, 300, "", "");
    ASSERT_TRUE(interfacetest::InstallDialogs(temp.Path(), {{502, listsOnly}}));
    ASSERT_TRUE(InitializeDialogControls(502));
    // The dialog has no edit field, so nothing starts with the focus. The first list attached
    // takes the focus (2), and attaching another list (1) leaves it there.
    EXPECT_EQ(textFocus, kNoDialogControl);
    DialogListItem shortList;
    DialogListItem empty;
    ASSERT_TRUE(shortList.Initialize(5));
    ASSERT_TRUE(empty.Initialize(5));
    shortList.AddItemText("one");
    shortList.AddItemText("two");
    SetDialogListItem(2, &empty);
    EXPECT_EQ(textFocus, 2);
    SetDialogListItem(1, &shortList);
    EXPECT_EQ(textFocus, 2);
    // The list's own background colour stays; one without gets the list colour.
    EXPECT_DOUBLE_EQ(controls[1].backgroundColor.red, 10 / 99.0);
    EXPECT_DOUBLE_EQ(controls[2].backgroundColor.blue, defaultListBackgroundColor.blue);
    EXPECT_TRUE(IsDialogListEmpty(2));
    EXPECT_FALSE(IsDialogListEmpty(1));
    EXPECT_FALSE(IsDialogListEmpty(0));
    // With no rows, none of these keys moves the selection away from 0.
    for (const SDL_Scancode key : {SDL_SCANCODE_HOME, SDL_SCANCODE_END, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_DOWN}) {
        input.Key(key);
        Frame();
        EXPECT_EQ(empty.selection, 0);
    }
    // A list shorter than one line shows no row: Page Down takes no step.
    textFocus = 1;
    // With no visible row, Page Down takes no step, while End still goes to the last row, 1.
    ASSERT_EQ(shortList.numberVisible, 0);
    input.Key(SDL_SCANCODE_PAGEDOWN);
    Frame();
    EXPECT_EQ(shortList.selection, 0);
    input.Key(SDL_SCANCODE_END);
    Frame();
    EXPECT_EQ(shortList.selection, 1);
}

TEST_F(DialogControlsTest, TableOperationsKeepToTheirControls)
{
    // A 255-character text is accepted; a 300-character one leaves the field empty, with length
    // and caret both 0.
    SetEditItemText(kNameField, std::string(255, 'a').c_str());
    EXPECT_EQ(controls[kNameField].textLength, 255);
    SetEditItemText(kNameField, std::string(300, 'a').c_str());
    EXPECT_EQ(Text(kNameField), "");
    EXPECT_EQ(controls[kNameField].textLength, 0);
    EXPECT_EQ(controls[kNameField].cursor, 0);
    // A button's text can be set and read like a field's, and selecting it spans all six
    // characters of "Launch".
    SetEditItemText(kOkay, "Launch");
    EXPECT_EQ(Text(kOkay), "Launch");
    SetEditItemSelection(kOkay);
    EXPECT_EQ(controls[kOkay].selectionEnd, 6);

    DialogListItem list;
    ASSERT_TRUE(list.Initialize(15));
    for (int32_t row = 0; row < 15; ++row)
        list.AddItemText("row");
    // Fails before any list is attached. Once attached, the index counts from firstVisible, so 2
    // with first 10 selects row 12.
    EXPECT_FALSE(SetDialogListSelection(kListArea, 2));
    SetDialogListItem(kListArea, &list);
    list.firstVisible = 10;
    EXPECT_TRUE(SetDialogListSelection(kListArea, 2));
    EXPECT_EQ(list.selection, 12);
    list.numberItems = 11;
    EXPECT_TRUE(SetDialogListSelection(kListArea, 2));
    EXPECT_EQ(list.selection, 12);
    EXPECT_EQ(GetDialogListSelection(kOkay), -1);
    EXPECT_EQ(GetDialogListSelectedText(kOkay), nullptr);
    EXPECT_FALSE(DeleteDialogListSelection(kOkay));

    const ControlBounds bounds {10, 10, 20, 20};
    // Points on the bounds' left or bottom edge are outside, and a null rectangle contains
    // nothing.
    EXPECT_TRUE(PointInsideRectangle(15, 15, &bounds));
    EXPECT_FALSE(PointInsideRectangle(10, 15, &bounds));
    EXPECT_FALSE(PointInsideRectangle(15, 20, &bounds));
    EXPECT_FALSE(PointInsideRectangle(15, 15, nullptr));

    // Both -1 and 65535 leave no default OK button.
    SetDefaultOkayButton(-1);
    EXPECT_EQ(defaultOkayButton, kNoDialogControl);
    SetDefaultOkayButton(static_cast<int16_t>(65535));
    EXPECT_EQ(defaultOkayButton, kNoDialogControl);

    // Indexes outside the table are ignored.
    for (const int16_t outside : {static_cast<int16_t>(-1), static_cast<int16_t>(12), static_cast<int16_t>(200)}) {
        DialogControlOn(outside);
        SetEditItemText(outside, "x");
        EXPECT_EQ(GetDialogControlState(outside), kControlOff);
        EXPECT_FALSE(GetDialogControlActive(outside));
        EXPECT_STREQ(GetEditItemText(outside), "");
    }
    EXPECT_EQ(controls[12].kind, kNoControl);

    ControlRectangle rectangle;
    GetDialogControlRectangle(kOkay, &rectangle);
    EXPECT_DOUBLE_EQ(rectangle.left, 10.0);
    // The rectangle uses drawing coordinates, so the screen top of 10 becomes 600 - 10 = 590.
    EXPECT_DOUBLE_EQ(rectangle.top, 590.0);
    SetDialogControlBorderOn(kOkay, 3);
    EXPECT_EQ(controls[kOkay].borderWidth, 3);
    SetDialogControlBorderOff(kOkay);
    EXPECT_EQ(controls[kOkay].hasBorder, 0);
}

TEST_F(DialogControlsTest, ExpandingStretchesAControlAcrossTheDisplayArea)
{
    // Dialog 500 is installed with two extra values, then laid out again before expanding the user
    // area.
    ASSERT_TRUE(interfacetest::InstallDialogs(temp.Path(), {{500, TestDialog()}}, 112.0, 84.0));
    ASSERT_TRUE(InitializeDialogControls(500));
    ExpandDialogControlHorizontally(kUserArea);
    // After expanding, the bounds and rectangle run from 300 to 624, while width keeps the
    // definition's 100.
    EXPECT_EQ(controls[kUserArea].bounds.left, 300);
    EXPECT_EQ(controls[kUserArea].bounds.right, 624);
    EXPECT_DOUBLE_EQ(controls[kUserArea].rectangle.left, 300.0);
    EXPECT_DOUBLE_EQ(controls[kUserArea].rectangle.right, 624.0);
    EXPECT_DOUBLE_EQ(controls[kUserArea].width, 100.0);
}

} // namespace
