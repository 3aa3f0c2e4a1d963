// The generated dialogs: every screen's dialog builds, and the controls its screen addresses exist at their
// indexes with the kinds the screen expects, radio groups are exactly the runs it uses, the keyboard focus starts
// in the intended field, and the authored labels fit their controls.
#include "InterfaceTestSupport.h"

#include "DialogContent.h"

#include "display/TextRendererFonts.h"
#include "interface/DialogList.h"
#include "interface/Interface.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// What a screen expects at an index: B button, R radio button, C check box, E edit text, S static text, U user
// area, A a rectangle it reads (user area or static text), X any built control.
struct Expected {
    // Inclusive range of control indexes, first through last, that must all match the kind letter.
    int32_t first;
    int32_t last;
    char kind;
};

// Expectations for one dialog ID. firstEdit is the textFocus the layout must leave, or kNone when
// the screen has no field to start in.
struct Screen {
    uint32_t dialog;
    std::vector<Expected> controls;
    // Runs of radio buttons that form one group each.
    std::vector<std::pair<int32_t, int32_t>> radioGroups;
    uint16_t firstEdit;
};

// What textFocus should equal after laying out a dialog with no starting edit field.
constexpr uint16_t kNone = DialogDefinition::kNoEditControl;

const std::vector<Screen>& Screens()
{
    // Built once on first call. For example, 17000 expects radios 5 to 12 as one group and the
    // focus in its edit field 16. Indexes not named, such as 0 to 2 of 28000, are left unchecked.
    static const std::vector<Screen> screens = {
        {8000, {{0, 0, 'B'}, {4, 4, 'A'}}, {}, kNone},
        {10000, {{0, 14, 'B'}, {15, 27, 'X'}, {28, 33, 'B'}}, {}, kNone},
        {11000, {{0, 0, 'B'}, {1, 3, 'X'}, {7, 9, 'A'}}, {}, kNone},
        {12000, {{0, 2, 'B'}, {3, 8, 'A'}}, {}, kNone},
        {13000, {{0, 0, 'B'}}, {}, kNone},
        {14000, {{0, 0, 'B'}, {1, 2, 'X'}, {3, 3, 'U'}, {4, 8, 'X'}, {9, 9, 'A'}}, {}, kNone},
        {15001,
            {{0, 1, 'B'}, {5, 9, 'R'}, {11, 15, 'R'}, {17, 19, 'R'}, {21, 29, 'R'}, {31, 31, 'A'}, {33, 33, 'A'},
                {36, 36, 'A'}, {39, 39, 'A'}, {42, 42, 'A'}, {45, 45, 'A'}, {48, 48, 'A'}, {51, 51, 'A'},
                {54, 54, 'A'}, {56, 56, 'C'}},
            {{5, 9}, {11, 15}, {17, 19}, {21, 29}}, kNone},
        {16001,
            {{0, 1, 'B'}, {5, 15, 'R'}, {17, 27, 'R'}, {29, 39, 'R'}, {41, 51, 'R'}, {54, 54, 'A'}, {57, 57, 'A'},
                {60, 60, 'A'}, {63, 63, 'A'}, {66, 66, 'A'}, {69, 69, 'A'}, {72, 72, 'A'}, {75, 75, 'A'}},
            {{5, 15}, {17, 27}, {29, 39}, {41, 51}}, kNone},
        {17000,
            {{0, 1, 'B'}, {5, 12, 'R'}, {16, 16, 'E'}, {17, 17, 'B'}, {20, 20, 'B'}, {22, 23, 'A'}, {24, 24, 'B'}},
            {{5, 12}}, 16},
        {18000, {{0, 1, 'B'}, {5, 12, 'R'}, {13, 20, 'A'}, {30, 37, 'R'}, {38, 45, 'B'}, {49, 49, 'E'}, {50, 50, 'B'},
                    {53, 53, 'B'}},
            {{5, 12}, {30, 37}}, 49},
        {19000, {{0, 1, 'B'}, {5, 5, 'S'}, {9, 9, 'E'}, {23, 34, 'B'}, {36, 36, 'C'}}, {}, 9},
        {20000, {{0, 1, 'B'}, {5, 12, 'R'}, {13, 20, 'A'}, {30, 37, 'R'}, {38, 45, 'B'}, {49, 49, 'E'}, {50, 50, 'B'},
                    {53, 53, 'B'}},
            {{5, 12}, {30, 37}}, 49},
        {21000, {{0, 1, 'B'}, {5, 5, 'S'}, {9, 9, 'E'}, {23, 34, 'B'}, {36, 36, 'C'}, {38, 38, 'B'}, {39, 39, 'S'}}, {}, 9},
        {22000, {{0, 0, 'B'}, {4, 4, 'A'}}, {}, kNone},
        {23000, {{0, 1, 'B'}, {5, 5, 'B'}, {6, 6, 'A'}}, {}, kNone},
        {24000, {{0, 0, 'B'}, {4, 5, 'B'}, {7, 8, 'B'}, {10, 10, 'B'}, {14, 14, 'S'}, {15, 15, 'A'}}, {}, kNone},
        {25000, {{0, 1, 'B'}, {6, 6, 'E'}, {8, 8, 'S'}, {10, 10, 'S'}, {12, 12, 'S'}, {13, 13, 'A'}, {14, 14, 'B'}}, {}, 6},
        {25001,
            {{0, 1, 'B'}, {6, 6, 'E'}, {8, 8, 'S'}, {10, 10, 'S'}, {12, 12, 'S'}, {13, 13, 'A'}, {14, 16, 'B'},
                {17, 20, 'R'}},
            {{17, 20}}, 6},
        {26000, {{0, 0, 'B'}}, {}, kNone},
        {27000, {{0, 0, 'B'}, {3, 3, 'A'}}, {}, kNone},
        {28000, {{3, 52, 'B'}}, {}, kNone},
        {29000, {{0, 0, 'B'}, {4, 18, 'B'}}, {}, kNone},
        {30000, {{0, 2, 'B'}, {6, 6, 'U'}, {11, 11, 'X'}, {12, 16, 'A'}, {22, 26, 'A'}, {27, 27, 'S'}, {28, 28, 'B'}},
            {}, kNone},
        {31000, {{0, 1, 'B'}, {4, 4, 'E'}}, {}, 4},
        {32000,
            {{0, 1, 'B'}, {6, 8, 'R'}, {9, 9, 'C'}, {11, 13, 'R'}, {14, 14, 'C'}, {16, 18, 'R'}, {20, 22, 'R'},
                {24, 31, 'R'}, {33, 35, 'R'}, {36, 40, 'C'}, {41, 41, 'A'}},
            {{6, 8}, {11, 13}, {16, 18}, {20, 22}, {24, 31}, {33, 35}}, kNone},
    };
    return screens;
}

// Compares a kind letter with a control kind. 'A' accepts two kinds, and 'X' or any other letter
// accepts every kind except kNoControl.
bool Matches(char expected, uint16_t kind)
{
    switch (expected) {
    case 'B':
        return kind == kButtonControl;
    case 'R':
        return kind == kRadioButtonControl;
    case 'C':
        return kind == kCheckBoxControl;
    case 'E':
        return kind == kEditTextControl;
    case 'S':
        return kind == kStaticTextControl;
    case 'U':
        return kind == kUserAreaControl;
    case 'A':
        return kind == kUserAreaControl || kind == kStaticTextControl;
    default:
        return kind != kNoControl;
    }
}

class DialogContentTest : public interfacetest::GLContextTest {
protected:
    // Every test starts with all generated dialogs installed in a fresh temporary folder, which
    // the temp member provides for the test's lifetime.
    void SetUp() override
    {
        GLContextTest::SetUp();
        interfacetest::ResetInterfaceState();
        ASSERT_TRUE(interfacetest::InstallDialogs(temp.Path(), DialogContent::BuildDialogs()));
    }
    testsupport::TempFolder temp;
};

TEST_F(DialogContentTest, EveryStartUpDialogIsGeneratedAndBuilds)
{
    std::set<uint32_t> generated;
    // A failed insert flags an ID that BuildDialogs returns twice.
    for (const auto& [id, builder] : DialogContent::BuildDialogs())
        EXPECT_TRUE(generated.insert(id).second) << "dialog " << id << " twice";
    // Each startup ID must be generated, findable in dialogList, have controls, and stay within
    // 128 controls.
    for (const uint32_t id : DialogList::kStartupDialogIDs) {
        EXPECT_TRUE(generated.count(id) == 1) << "dialog " << id << " missing";
        const DialogDefinition* definition = dialogList.FindDialog(static_cast<int16_t>(id));
        ASSERT_NE(definition, nullptr) << id;
        EXPECT_TRUE(definition->HasControls()) << id;
        EXPECT_LE(definition->GetControlCount(), 128);
    }
    // Combined with the duplicate and missing checks, a matching size means nothing beyond the
    // startup IDs is generated, provided those IDs are distinct.
    EXPECT_EQ(generated.size(), static_cast<size_t>(DialogList::kStartupDialogCount));
}

TEST_F(DialogContentTest, EachScreenFindsTheControlsItAddresses)
{
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(testing::Message() << "dialog " << screen.dialog);
        // ASSERT failures here and below return from the whole test body, so the screens after a
        // failing one go unchecked in that run.
        ASSERT_TRUE(InitializeDialogControls(static_cast<int16_t>(screen.dialog)));
        for (const Expected& expected : screen.controls) {
            for (int32_t index = expected.first; index <= expected.last; ++index) {
                ASSERT_LT(index, numberControls);
                EXPECT_TRUE(Matches(expected.kind, controls[index].kind))
                    << "control " << index << " is of kind " << controls[index].kind << ", wanted " << expected.kind;
            }
        }
        // The layout's starting focus must be the screen's first edit field, or none.
        EXPECT_EQ(textFocus, screen.firstEdit);
        // Every button in a run shares the group of its first. A radio button just before or just
        // after the run must be in a different group, so the run is a whole group and not part of
        // a longer one.
        for (const auto& [first, last] : screen.radioGroups) {
            for (int32_t index = first; index <= last; ++index)
                EXPECT_EQ(controls[index].radioGroup, controls[first].radioGroup) << "radio " << index;
            if (first > 0 && controls[first - 1].kind == kRadioButtonControl)
                EXPECT_NE(controls[first - 1].radioGroup, controls[first].radioGroup) << "before " << first;
            if (last + 1 < numberControls && controls[last + 1].kind == kRadioButtonControl)
                EXPECT_NE(controls[last + 1].radioGroup, controls[first].radioGroup) << "after " << last;
        }
        // No radio button outside the listed runs.
        for (int32_t index = 0; index < numberControls; ++index) {
            if (controls[index].kind != kRadioButtonControl)
                continue;
            bool listed = false;
            for (const auto& [first, last] : screen.radioGroups)
                listed = listed || (index >= first && index <= last);
            EXPECT_TRUE(listed) << "radio " << index;
        }
    }
}

TEST_F(DialogContentTest, ControlsStayInTheDialogSpaceAndLabelsFit)
{
    for (const auto& [id, builder] : DialogContent::BuildDialogs()) {
        SCOPED_TRACE(testing::Message() << "dialog " << id);
        ASSERT_TRUE(InitializeDialogControls(static_cast<int16_t>(id)));
        for (int32_t index = 0; index < numberControls; ++index) {
            const DialogControl& control = controls[index];
            if (control.kind == kNoControl)
                continue;
            // Bounds lie within the 800 x 600 dialog space with y downward, so top must not exceed
            // bottom.
            EXPECT_GE(control.bounds.left, 0) << index;
            EXPECT_LE(control.bounds.right, 800) << index;
            EXPECT_GE(control.bounds.top, 0) << index;
            EXPECT_LE(control.bounds.bottom, 600) << index;
            EXPECT_LE(control.bounds.left, control.bounds.right) << index;
            EXPECT_LE(control.bounds.top, control.bounds.bottom) << index;
            // Controls without text or with zero width have no label to measure.
            if (control.text[0] == 0 || control.width == 0.0)
                continue;
            double width = 0.0;
            // Label width is the sum of per-character widths in the control's font, scaled by
            // textScale. The uint8_t cast keeps characters above 127 from indexing with a negative
            // value.
            for (const char* character = control.text; *character != 0; ++character)
                width += textRendererCharacterWidths[control.fontType][static_cast<uint8_t>(*character)];
            width *= control.textScale;
            // A left-justified label follows its icon (the control art's icons are 32 units at scale 1).
            double room = control.width;
            // With imageNormalScaling 1, a left-justified label loses 32 + 4 = 36 units to its
            // icon.
            if (control.imageNormalResourceID != 0 && control.justification == kJustifyLeft)
                room -= 32.0 * control.imageNormalScaling + 4.0;
            // Keeps at least 8 units of margin around the label.
            EXPECT_LE(width + 8.0, room) << "control " << index << " \"" << control.text << "\"";
            // The font may exceed the control's height by up to 4 units.
            EXPECT_LE(control.fontHeight, control.height + 4.0) << "control " << index;
        }
    }
}

TEST_F(DialogContentTest, TheMainMenuKeepsClearOfTheLogoAndTheEmblemBelowIt)
{
    // Where the main screen puts the generated pictures in the dialog space (y downward): the 512 x 128 logo at the
    // top left, the 128 x 128 emblem centred under the logo's middle, 16 units below it.
    struct Box {
        const char* name;
        int16_t left, top, right, bottom;
    };
    // The emblem spans 256 ± 64 across, centred on the logo's midpoint, and starts at 128 + 16 =
    // 144.
    const Box pictures[] = {{"logo", 0, 0, 512, 128}, {"emblem", 192, 144, 320, 272}};
    ASSERT_TRUE(InitializeDialogControls(10000));
    for (int32_t index = 0; index < numberControls; ++index) {
        const ControlBounds& b = controls[index].bounds;
        if (controls[index].kind == kNoControl)
            continue;
        for (const Box& picture : pictures) {
            // Boxes count as apart when they are separated on either axis; sharing an edge counts
            // as apart.
            const bool apart = b.right <= picture.left || b.left >= picture.right || b.bottom <= picture.top
                || b.top >= picture.bottom;
            EXPECT_TRUE(apart) << "control " << index << " \"" << controls[index].text << "\" runs under the "
                               << picture.name;
        }
    }
}

// Dialog 13000 has a single control. Pressing and releasing at the corners and the centre of the
// space must activate nothing in the release frame; the press frame's result is not checked.
TEST_F(DialogContentTest, TheAbandonControlOfPlayCannotBeHit)
{
    ASSERT_TRUE(InitializeDialogControls(13000));
    ASSERT_EQ(numberControls, 1);
    interfacetest::Input input;
    for (const auto& [x, y] : {std::pair {0, 0}, {1, 1}, {400, 300}, {799, 599}}) {
        input.Press(x, y);
        UpdateDialogControls(nullptr, nullptr);
        input.Release(x, y);
        EXPECT_EQ(UpdateDialogControls(nullptr, nullptr), -1);
    }
}

} // namespace

// The switch bar screens and their columns: the first control of each group is its highest level and sits at the
// top, the rest follow downward, and the track spans the column.
TEST_F(DialogContentTest, SwitchBarColumnsHaveTheirHighestLevelAtTheTop)
{
    // A dialog, the index of the first control of one switch group, its number of levels, and the
    // index of the control that serves as that group's track.
    struct Column {
        int16_t dialog;
        int16_t first;
        int16_t levels;
        int16_t track;
    };
    // Each entry matches a radio run and an 'A' control in Screens; for example, 15001 from 5 has
    // five levels (5 to 9) with track 33.
    const Column columns[] = {{15001, 5, 5, 33}, {15001, 11, 5, 39}, {15001, 17, 3, 45}, {15001, 21, 9, 51},
        {16001, 5, 11, 54}, {16001, 17, 11, 60}, {16001, 29, 11, 66}, {16001, 41, 11, 72}};
    for (const Column& column : columns) {
        SCOPED_TRACE(testing::Message() << column.dialog << " from " << column.first);
        ASSERT_TRUE(InitializeDialogControls(column.dialog));
        // A larger top is lower on screen, so each level sits strictly below the one before it.
        for (int16_t level = 1; level < column.levels; ++level)
            EXPECT_GT(controls[column.first + level].bounds.top, controls[column.first + level - 1].bounds.top);
        // Integer middle of a control's vertical bounds; the track's top and bottom must equal the
        // middles of the first and last levels.
        const auto middle = [](const DialogControl& c) { return (c.bounds.top + c.bounds.bottom) / 2; };
        EXPECT_EQ(middle(controls[column.first]), controls[column.track].bounds.top);
        EXPECT_EQ(middle(controls[column.first + column.levels - 1]), controls[column.track].bounds.bottom);
    }
}
