// The looks of the dialog controls read back from the frame buffer: a border's inset of the background, an
// inactive button's dimming, an edit field's frame, caret and selection, and a list's strip, thumb and rows.
#include "InterfaceTestSupport.h"
#include "SpriteTestSupport.h"

#include "display/SpriteManager.h"
#include "interface/DialogListItem.h"
#include "interface/Interface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Colour = std::array<int32_t, 3>;

constexpr uint32_t kImageID = 55900;
constexpr int32_t kTolerance = 6;
constexpr Colour kBackdrop = {128, 128, 128};

// Fixture for checking drawn pixels. Each test places a single control with Place, renders it with
// Draw, and then inspects the frame buffer snapshot through At, Region, Brightest or Commonest.
class ControlLooksTest : public interfacetest::GLContextTest {
protected:
    // The steps run in this order: GL context, fonts, a cleared interface state, then the sprite.
    // The sprite is created only when kImageID is not yet registered, so the ASSERT also passes if
    // a previous test left it in place.
    void SetUp() override
    {
        GLContextTest::SetUp();
        ASSERT_TRUE(interfacetest::LoadTestFonts());
        interfacetest::ResetInterfaceState();
        // A 24 x 24 sheet filled with an opaque grey of 200; the inactive-button test's expected
        // value of 200 comes from this fill.
        spritetest::Sheet sheet;
        sheet.width = 24;
        sheet.height = 24;
        sheet.fill = {200, 200, 200, 255};
        const std::vector<uint8_t> block = spritetest::BuildBlock(sheet);
        ASSERT_TRUE(spriteManager.SpriteExists(kImageID)
            || spriteManager.InitializeNewSpriteFromData(block.data(), static_cast<uint32_t>(block.size()), kImageID));
        // The button test uses this pointer as its normal image; spriteManager holds the sprite,
        // and TearDown deletes it by ID.
        image = spriteManager.GetSpriteFromResourceID(kImageID);
        ASSERT_NE(image, nullptr);
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp. The one-ID range kImageID..kImageID removes
        // only this test's sprite.
        interfacetest::ResetInterfaceState();
        spriteManager.DeleteSprites(kImageID, kImageID);
        interfacetest::UnloadTestFonts();
        GLContextTest::TearDown();
    }

    // Control 0 of a one-control table, active, over the rectangle given in drawing coordinates.
    static DialogControl& Place(DialogControlKind kind, double left, double bottom, double right, double top)
    {
        // Clearing the table first means no control from an earlier case or loop pass survives.
        // numberControls of 1 makes control 0 the only entry that DrawDialogControl can reach.
        interfacetest::ResetInterfaceState();
        numberControls = 1;
        DialogControl& control = controls[0];
        control.kind = kind;
        control.valid = 1;
        control.visible = 1;
        control.active = 1;
        // The rectangle is in drawing coordinates (left, bottom, right, top) and width and height
        // are derived from it; for example, 20, 20, 60, 60 gives a 40 x 40 control.
        control.rectangle = {left, bottom, right, top};
        control.width = right - left;
        control.height = top - bottom;
        return control;
    }
    // A fresh frame with control 0 drawn as the dialog update draws it.
    void Draw()
    {
        // Every frame starts from the backdrop colour. Blending is on, so faded images and text
        // mix with that backdrop, which is what the fade expectations compute against.
        ResetProjection();
        Clear(kBackdrop[0] / 255.0, kBackdrop[1] / 255.0, kBackdrop[2] / 255.0);
        glEnable(GL_BLEND);
        DrawDialogControl(0);
        // At, Region, Brightest and Commonest read this snapshot, not the live buffer, so each
        // check needs a Draw after the control changes.
        buffer = ReadBuffer();
    }
    [[nodiscard]] Colour At(int32_t x, int32_t y) const
    {
        // Pixels are four bytes each, laid out in rows of contextWidth; only the first three
        // channels are compared. For example, (64, 180) starts at byte (180 * contextWidth + 64) *
        // 4.
        const uint8_t* p = buffer.data() + (static_cast<size_t>(y) * contextWidth + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // Every pixel of [left, right) x [bottom, top) within the tolerance of the colour.
    [[nodiscard]] testing::AssertionResult Region(int32_t left, int32_t bottom, int32_t right, int32_t top,
        const Colour& colour) const
    {
        // Stops at the first pixel outside the tolerance and reports its colour. An empty region,
        // such as a border strip of width 0, passes.
        for (int32_t y = bottom; y < top; ++y) {
            for (int32_t x = left; x < right; ++x) {
                const Colour found = At(x, y);
                for (size_t c = 0; c < 3; ++c) {
                    if (std::abs(found[c] - colour[c]) > kTolerance)
                        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << found[0]
                            << ", " << found[1] << ", " << found[2] << "), expected (" << colour[0] << ", "
                            << colour[1] << ", " << colour[2] << ")";
                }
            }
        }
        return testing::AssertionSuccess();
    }
    // The largest value of one channel over a region.
    [[nodiscard]] int32_t Brightest(int32_t left, int32_t bottom, int32_t right, int32_t top, size_t channel) const
    {
        // The running maximum starts at 0, so an empty region reports 0.
        int32_t most = 0;
        for (int32_t y = bottom; y < top; ++y) {
            for (int32_t x = left; x < right; ++x)
                most = std::max(most, At(x, y)[channel]);
        }
        return most;
    }

    // The commonest value of one channel over a region, leaving out the backdrop's: the body of what was drawn
    // there (where glyphs overlap they are drawn twice).
    [[nodiscard]] int32_t Commonest(int32_t left, int32_t bottom, int32_t right, int32_t top, size_t channel) const
    {
        // Builds a histogram over the 256 possible channel values. Pixels equal to the backdrop in
        // all three channels are skipped, so anti-aliased edges count but the cleared background
        // does not.
        std::array<int32_t, 256> counts {};
        for (int32_t y = bottom; y < top; ++y) {
            for (int32_t x = left; x < right; ++x) {
                if (At(x, y) != kBackdrop)
                    ++counts[static_cast<size_t>(At(x, y)[channel])];
            }
        }
        // On a tie max_element returns the first index, so the lower value wins. A region that is
        // all backdrop yields 0.
        return static_cast<int32_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    }

    SpriteImage* image = nullptr;
    std::vector<uint8_t> buffer;
};

// The loop reuses one table. Place resets control 0 on every pass, so each case starts from a
// clean control.
TEST_F(ControlLooksTest, TheBorderInsetsTheBackgroundByItsWidth)
{
    struct Case {
        const char* name;
        bool hasBorder;
        int32_t width;
    };
    // The "no border" case keeps a width of 3 to show that borderWidth is ignored while hasBorder
    // is 0.
    const Case cases[] = {{"no border", false, 3}, {"a border of 1", true, 1}, {"a border of 3", true, 3}};
    const Colour red = {255, 0, 0};
    const Colour blue = {0, 0, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogControl& area = Place(kUserAreaControl, 20, 20, 60, 60);
        area.hasBackground = 1;
        area.backgroundColor = {1.0, 0.0, 0.0, 0.0};
        area.hasBorder = c.hasBorder ? 1 : 0;
        area.borderWidth = c.width;
        area.borderColor = {0.0, 0.0, 1.0, 0.0};
        Draw();
        // Effective border width. With a border of 3, the red interior is [23, 57) on both axes
        // and each blue strip is 3 units wide; without a border, w is 0 and the four strip checks
        // cover empty regions.
        const int32_t w = c.hasBorder ? c.width : 0;
        EXPECT_TRUE(Region(20 + w, 20 + w, 60 - w, 60 - w, red));
        EXPECT_TRUE(Region(20, 20, 20 + w, 60, blue)) << "left";
        EXPECT_TRUE(Region(60 - w, 20, 60, 60, blue)) << "right";
        EXPECT_TRUE(Region(20, 60 - w, 60, 60, blue)) << "top";
        EXPECT_TRUE(Region(20, 20, 60, 20 + w, blue)) << "bottom";
        // Four-unit columns on either side must be untouched, showing that neither the background
        // nor the border spills past the rectangle.
        EXPECT_TRUE(Region(16, 16, 20, 64, kBackdrop)) << "nothing outside";
        EXPECT_TRUE(Region(60, 16, 64, 64, kBackdrop)) << "nothing outside";
    }
}

TEST_F(ControlLooksTest, AnInactiveButtonShowsItsImageFadedByHalfAndItsTextDarkerAndHalfFaded)
{
    // Builds the same 216 x 216 button for both calls; only the active flag differs, so the
    // differences in the samples come from the inactive look alone.
    auto button = [this](bool active) {
        DialogControl& control = Place(kButtonControl, 20, 20, 236, 236);
        control.active = active ? 1 : 0;
        control.imageNormal = image;
        control.imageX = 64;
        control.imageY = 180;
        std::snprintf(control.text, sizeof(control.text), "OK");
        control.textLength = 2;
        control.textX = 60;
        control.textY = 80;
        control.textColor = {1.0, 1.0, 1.0, 0.0};
        control.hasTextColor = 1;
        control.textHighlight = 0.4;
        Draw();
    };
    button(true);
    // The image sample is the pixel at the image position (64, 180). The text measure is the
    // commonest red value in the box around the text position (60, 80).
    const Colour normalImage = At(64, 180);
    const int32_t normalText = Commonest(30, 50, 120, 110, 0);
    button(false);
    const Colour inactiveImage = At(64, 180);
    const int32_t inactiveText = Commonest(30, 50, 120, 110, 0);

    // The sheet's grey (200) as drawn, then faded by half over the backdrop.
    EXPECT_NEAR(normalImage[0], 200, kTolerance);
    // 200 * 0.5 + 128 * 0.5 = 164.
    EXPECT_NEAR(inactiveImage[0], std::lround(200 * 0.5 + kBackdrop[0] * 0.5), kTolerance);
    // A 16 x 16 block around the image position must match the single sampled pixel.
    EXPECT_TRUE(Region(56, 172, 72, 188, inactiveImage)) << "the whole image fades alike";
    // White less the highlight (0.6) and the fade (0.5), the backdrop half through.
    EXPECT_NEAR(inactiveText, std::lround(255 * (0.6 - 0.5) + kBackdrop[0] * 0.5), kTolerance);
    // The active text must sit well above the backdrop's 128 in red, so the fade is not hidden by
    // the text simply being dark.
    EXPECT_GT(normalText, kBackdrop[0] + 60) << "the active text is bright";
}

TEST_F(ControlLooksTest, AnEditFieldShowsItsFocusFrameCaretAndSelectionOnlyWithTheFocus)
{
    // A field 200 x 30 in drawing coordinates, with "abcd" centred on x = 120, the caret after two
    // characters and a selection covering characters 1 to 3. The flags control only focus and
    // whether the selection is active.
    auto field = [this](bool focused, bool selecting) {
        DialogControl& control = Place(kEditTextControl, 20, 100, 220, 130);
        std::snprintf(control.text, sizeof(control.text), "abcd");
        control.textLength = 4;
        control.textX = 120;
        control.textY = 115;
        control.fontAscent = 10;
        control.textColor = {0.0, 1.0, 0.0, 0.0};
        control.backgroundColor = {0.0, 0.0, 0.2, 0.0};
        control.cursor = 2;
        control.selectionActive = selecting ? 1 : 0;
        control.selectionStart = 1;
        control.selectionEnd = 3;
        // Control 0 is the only control, so giving it the focus means textFocus 0.
        textFocus = focused ? 0 : kNoDialogControl;
        Draw();
    };
    // Left edge of the centred text: 120 minus half the width of the four characters in font 0.
    const double x0 = 120.0 - DialogTextWidth("abcd", 4, 0) / 2.0;
    // x of the boundary after the given number of characters, floored to a pixel column; column(2)
    // is where the caret sits.
    const auto column = [x0](int32_t characters) {
        return static_cast<int32_t>(std::floor(x0 + DialogTextWidth("abcd", characters, 0)));
    };
    const Colour focus = {51, 179, 179};
    const Colour black = {0, 0, 0};
    const Colour white = {255, 255, 255};

    field(true, false);
    // The focus frame is 2 units outside the field: rows 130 and 131 above its top at 130, and
    // columns 18 and 19 beside its left edge at 20, reaching down to 98.
    EXPECT_TRUE(Region(18, 130, 222, 132, focus)) << "a 2-unit focus frame above";
    EXPECT_TRUE(Region(18, 98, 20, 132, focus)) << "and at the left";
    // Column 17 must still be backdrop, which pins the frame at exactly 2 units.
    EXPECT_TRUE(Region(17, 98, 18, 132, kBackdrop));
    // A white caret 2 units wide spanning rows 109 to 120, around the text's y of 115.
    EXPECT_TRUE(Region(column(2) - 1, 109, column(2) + 1, 121, white)) << "the caret after the second character";
    // Background blue 0.2 * 255 = 51.
    EXPECT_TRUE(Region(24, 102, 30, 128, {0, 0, 51})) << "the field's own background";
    // Midpoints between neighbouring character boundaries give columns inside the letters 'b' and
    // 'd'.
    const int32_t letterB = (column(1) + column(2)) / 2;
    const int32_t letterD = (column(3) + column(4)) / 2;
    // Baseline blue through 'b' with no selection, for comparison with the selected draw.
    const int32_t unselectedBlue = Brightest(letterB, 110, letterB + 1, 120, 2);

    field(true, true);
    // The highlight (0, 0.25, 0.25) at a quarter over the selected letters only.
    EXPECT_GT(Brightest(letterB, 110, letterB + 1, 120, 2), unselectedBlue + 40) << "b is selected";
    EXPECT_LT(Brightest(letterD, 110, letterD + 1, 120, 2), unselectedBlue + 10) << "d is not";

    field(false, true);
    // Without the focus the frame is black, 1 unit wide, on row 99 just below the field's bottom
    // edge at 100.
    EXPECT_TRUE(Region(19, 99, 221, 100, black)) << "a 1-unit black frame without the focus";
    EXPECT_TRUE(Region(18, 98, 19, 132, kBackdrop));
    // A white caret would put 255 in red; the green text and the dark blue background stay far
    // below 200 in that channel.
    EXPECT_LT(Brightest(22, 102, 218, 128, 0), 200) << "no caret without the focus";
    EXPECT_LT(Brightest(letterB, 110, letterB + 1, 120, 2), unselectedBlue + 10) << "no selection without the focus";
}

TEST_F(ControlLooksTest, AListShowsItsStripThumbAtTheScrollPositionAndItsRows)
{
    // Twenty texts are added, but each draw sets numberItems itself, so list(3, 0) shows only the
    // first three.
    DialogListItem rows;
    ASSERT_TRUE(rows.Initialize(32));
    char text[16];
    for (int32_t row = 0; row < 20; ++row) {
        std::snprintf(text, sizeof(text), "Row %d", row);
        rows.AddItemText(text);
    }
    // A 200 x 100 list with five rows visible, scrolled to first, and the row after first
    // selected. Row height 18 and ascent 12 fix where each row lands.
    auto list = [&](int32_t shown, int32_t first) {
        DialogControl& control = Place(kListControl, 20, 20, 220, 120);
        control.backgroundColor = {0.0, 0.0, 0.4, 0.0};
        control.textHighlight = 0.2;
        control.fontHeight = 18;
        control.fontAscent = 12;
        control.shadowDistance = 1;
        control.list = &rows;
        rows.numberItems = shown;
        rows.numberVisible = 5;
        rows.firstVisible = first;
        rows.selection = first + 1;
        Draw();
    };
    // Body blue is 0.4 * 255 = 102.
    const Colour body = {0, 0, 102};
    const Colour strip = {51, 51, 153};
    const Colour thumb = {77, 0, 51};
    const Colour bar = {51, 51, 204};

    // 20 rows, 5 shown from row 15: the thumb at the bottom of its track (52 units down).
    list(20, 15);
    // The strip is the rightmost 16 units (204 to 220). The 16-unit ends at the top (104 to 120)
    // and bottom (20 to 36) show the strip colour, and the thumb fills 36 to 52, just above the
    // bottom end.
    EXPECT_TRUE(Region(204, 104, 220, 120, strip)) << "above the track";
    EXPECT_TRUE(Region(204, 36, 220, 52, thumb)) << "the thumb";
    EXPECT_TRUE(Region(204, 20, 220, 36, strip)) << "below the thumb";
    // Five rows of 18 from the top at 120 reach down to 30, so 22 to 30 shows only the body.
    EXPECT_TRUE(Region(150, 22, 204, 30, body));
    // Rows from the top, 18 units apart: the selected second row under its bar, every row's text pale green.
    EXPECT_TRUE(Region(150, 88, 204, 104, bar)) << "the selection bar";
    EXPECT_TRUE(Region(150, 106, 204, 120, body)) << "the first row is not selected";
    EXPECT_NEAR(Brightest(22, 104, 100, 120, 1), 255, kTolerance) << "row text is pale green";
    EXPECT_NEAR(Brightest(22, 104, 100, 120, 0), 153, kTolerance);
    // No green below 30 confirms that the drawing stops after the fifth row even though 20 rows
    // exist.
    EXPECT_LT(Brightest(22, 20, 200, 30, 1), 10) << "only five rows are drawn";

    // Fewer rows than it shows: no thumb.
    list(3, 0);
    // With 3 rows and 5 shown, the whole strip height has the strip colour.
    EXPECT_TRUE(Region(204, 20, 220, 120, strip));
}

} // namespace
