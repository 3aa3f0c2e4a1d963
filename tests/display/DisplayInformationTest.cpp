// The display survey: the minimum game area, usable modes, sorting, the preselected mode, caps, and finalising.
#include "DisplayTestFixture.h"
#include "LogCapture.h"

#include <string>
#include <vector>

namespace displaytest {
namespace {

TEST_F(DisplaySelectionTest, InitializeRefusesAGameAreaBelow800x600)
{
    // A single display at the origin with one 1024 x 768 mode. The kit is rebuilt from `hardware`
    // after the list is set, and handed to the control, so this control reads only this list.
    hardware.displays = { Display(0, 0, { Mode(1024, 768) }) };
    kit = std::make_unique<FakeDisplayKit>(hardware);
    control->SetDisplayKit(kit->Kit());
    // Each case gives a requested game size, whether Initialize should accept it, and a phrase its
    // log must contain.
    struct Case {
        uint32_t width;
        uint32_t height;
        bool accepted;
        const char* message;
    };
    // Width and height are tested on their own: 799 x 768 fails only on width and 800 x 599 only
    // on height. The accepted message must match the logged text exactly, spacing included.
    const Case cases[] = {
        { 799, 768, false, "The minimum allowed is 800." },
        { 800, 599, false, "The minimum allowed is 600." },
        { 1024, 768, true, "The new game area width is  1024." },
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so each message is looked for only in that call's log.
        LogCapture log;
        EXPECT_EQ(control->Initialize(c.width, c.height), c.accepted) << c.width << " x " << c.height;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    // These are read after the loop, so they show the control's state after the last call, the
    // accepted 1024 x 768.
    EXPECT_EQ(control->minimumGameWidth, 1024u);
    EXPECT_EQ(control->minimumGameHeight, 768u);
    EXPECT_EQ(control->gameWidth, 1024u);
    EXPECT_EQ(control->gameHeight, 768u);
    EXPECT_TRUE(control->initialized);
}

// Modes in the kit's order, the order they must have after sorting (as positions in the kit's list), and the mode
// the dialog preselects.
struct SortCase {
    const char* name;
    // The modes as the kit reports them, before any sorting.
    std::vector<DisplayKit::Resolution> modes;
    // Positions in `modes`, listed in the order the shown list must have after sorting.
    std::vector<int32_t> sorted;
    // The expected chosenMode, a position in the sorted list, or -1 when nothing is preselected.
    int32_t chosen;
};

TEST_F(DisplaySelectionTest, ModesAreSortedBySizeAndAPreselectedModeIsChosen)
{
    // Take the second case. Modes 0 and 1 are plain 1024 x 768 and mode 2 is their stretched twin,
    // so the sort keeps the kit's order and 1280 x 1024 lands at position 3. Because the exact
    // size has a stretched twin, the preselection moves to that next size, position 3. In the
    // third case that size is last in the list, so chosen stays 0. A single unsafe mode gives -1,
    // but an unsafe exact size is still chosen.
    const std::vector<SortCase> cases = {
        { "equal sizes keep the kit's order; exact size without a stretched twin",
            { Mode(1280, 1024, 60), Mode(1024, 768, 75), Mode(1024, 768, 60) }, { 1, 2, 0 }, 0 },
        { "a stretched twin of the exact size moves on to a larger mode that ends its size group",
            { Mode(1024, 768, 60), Mode(1024, 768, 75), Mode(1024, 768, 60, 48, true, true), Mode(1280, 1024, 60), Mode(1600, 1200, 60) },
            { 0, 1, 2, 3, 4 }, 3 },
        { "the larger mode is the last one: the exact size stays",
            { Mode(1024, 768, 60), Mode(1024, 768, 75), Mode(1024, 768, 60, 48, true, true), Mode(1280, 1024, 60) }, { 0, 1, 2, 3 }, 0 },
        { "unstretched sorts before stretched", { Mode(1024, 768, 60, 48, true, true), Mode(1024, 768, 60) }, { 1, 0 }, 0 },
        { "no exact size: the smallest covering unstretched mode", { Mode(1600, 1200), Mode(1280, 1024), Mode(1280, 960) }, { 2, 1, 0 }, 0 },
        { "one safe mode", { Mode(1280, 1024) }, { 0 }, 0 },
        { "one unsafe mode", { Mode(1280, 1024, 60, 48, false) }, { 0 }, -1 },
        { "unsafe exact size is still preferred", { Mode(1280, 1024, 60, 48, false), Mode(1024, 768, 60, 48, false) }, { 1, 0 }, 0 },
        { "narrower first, then lower", { Mode(1280, 1024), Mode(1280, 960), Mode(1152, 870), Mode(1024, 768) }, { 3, 2, 1, 0 }, 0 },
    };
    for (const SortCase& c : cases) {
        // Labels any failure in this iteration with the case name.
        SCOPED_TRACE(c.name);
        hardware.displays = { Display(0, 0, c.modes) };
        kit = std::make_unique<FakeDisplayKit>(hardware);
        control->SetDisplayKit(kit->Kit());
        // 1024 x 768 is the size the preselection in every case is measured against.
        ASSERT_TRUE(control->Initialize(1024, 768));
        ASSERT_TRUE(control->CollectDisplayInformation());
        const DisplayControl::Display& display = Shown(0);
        ASSERT_EQ(display.modeCount, c.sorted.size());
        for (size_t k = 0; k < c.sorted.size(); ++k)
            EXPECT_EQ(display.modes[k].resolutionID, c.modes[static_cast<size_t>(c.sorted[k])].resolutionID) << "position " << k;
        EXPECT_EQ(display.chosenMode, c.chosen);
        // The snapshot keeps the kit's order.
        for (size_t k = 0; k < c.modes.size(); ++k)
            EXPECT_EQ(control->displayInformation.displays[0].modes[k].resolutionID, c.modes[k].resolutionID);
    }
}

// Start's minimum game size is 1024 x 768. The 8-bit 1024 x 768 mode fails on depth, and 800 x 600
// and 1024 x 700 are too small. That leaves 1280 x 1024 at 16 bits and 1600 x 1200, which counts
// as 32-bit.
TEST_F(DisplaySelectionTest, OnlyModesOfTheMinimumSizeWith16Or32BitsAreUsable)
{
    hardware.displays = { Display(0, 0,
        { Mode(1024, 768, 60, 8), Mode(800, 600), Mode(1280, 1024, 75, 16), Mode(1600, 1200, 60, 40), Mode(1024, 700) }) };
    Start();
    ASSERT_TRUE(control->CollectDisplayInformation());
    const DisplayControl::Display& display = Shown(0);
    ASSERT_EQ(display.modeCount, 2u);
    EXPECT_EQ(display.modes[0].width, 1280u);
    // The shown list stores the bit depth itself (16 or 32) in has16Bit and has32Bit, while the
    // snapshot stores 1 (see the last check).
    EXPECT_EQ(display.modes[0].has16Bit, 16u);
    EXPECT_EQ(display.modes[0].has32Bit, 0u);
    EXPECT_EQ(display.modes[1].width, 1600u);
    EXPECT_EQ(display.modes[1].has32Bit, 32u);
    EXPECT_TRUE(display.has16BitModes);
    EXPECT_TRUE(display.has32BitModes);
    // The snapshot also holds only the two usable modes.
    EXPECT_EQ(control->displayInformation.displays[0].modeCount, 2u);
    EXPECT_EQ(control->displayInformation.displays[0].modes[0].has16Bit, 1u);
}

TEST_F(DisplaySelectionTest, ADisplayWithoutUsableModesStaysWithItsRendererFacts)
{
    // The second display offers only a mode below 1024 x 768 and an 8-bit mode, so none of its
    // modes are usable.
    hardware.displays = { Display(0, 0, { Mode(1024, 768) }), Display(1024, 0, { Mode(640, 480), Mode(1024, 768, 60, 8) }) };
    hardware.displays[1].renderer.videoMemory = 67108864;
    Start();
    ASSERT_TRUE(control->CollectDisplayInformation());
    const DisplayControl::Display& display = Shown(1);
    EXPECT_EQ(display.modeCount, 0u);
    EXPECT_EQ(display.chosenMode, -1);
    EXPECT_FALSE(display.has16BitModes);
    EXPECT_FALSE(display.has32BitModes);
    EXPECT_TRUE(display.accelerated);
    // 67108864 bytes / 1048576 = 64, so video memory is shown in units of 1048576 bytes.
    EXPECT_EQ(display.videoMemory, 64u);
    EXPECT_STREQ(display.rendererNote, "Another renderer (0x00021A04) is available");
}

TEST_F(DisplaySelectionTest, TheMainDisplayIsTheOneAtTheOriginAndTheDesktopEnclosesAll)
{
    // The displays are out of order on purpose, so the main display is found by its position at
    // the origin (index 1) and not by list order.
    hardware.displays = { Display(1024, 0, { Mode(1280, 1024) }), Display(0, 0, { Mode(1024, 768) }),
        Display(-1024, 200, { Mode(1024, 768) }, false) };
    hardware.displays[2].hasDevice = false;
    hardware.displays[2].screenRefFails = true;
    Start();
    ASSERT_TRUE(control->CollectDisplayInformation());
    EXPECT_EQ(control->numberOfDisplays, 3u);
    EXPECT_EQ(control->mainDisplay, 1u);
    // Left is -1024 from the third display, and right is 1024 + 1280 = 2304, so the width is 2304
    // - (-1024) = 3328. The third display starts at y 200 and ends at 968, so the bottom of 1024
    // comes from the 1280 x 1024 display.
    EXPECT_EQ(control->desktopLeft, -1024);
    EXPECT_EQ(control->desktopRight, 2304);
    EXPECT_EQ(control->desktopTop, 0);
    EXPECT_EQ(control->desktopBottom, 1024);
    EXPECT_EQ(control->desktopWidth, 3328u);
    EXPECT_EQ(control->desktopHeight, 1024u);
    // Without a screen reference or a device a display keeps no modes and no renderer facts, but stays listed.
    EXPECT_EQ(Shown(2).modeCount, 0u);
    EXPECT_FALSE(Shown(2).accelerated);
    EXPECT_STREQ(Shown(2).rendererNote, "");
    // Its bounds are still recorded, so it keeps its 1024 width.
    EXPECT_EQ(Shown(2).width, 1024u);
}

TEST_F(DisplaySelectionTest, AtMost16DisplaysAnd256ModesAreKept)
{
    // 17 displays, 1400 apart so no two overlap; the 17th goes past the 16-display cap.
    for (int16_t d = 0; d < 17; ++d)
        hardware.displays.push_back(Display(static_cast<int16_t>(d * 1400), 0, { Mode(1280, 1024) }));
    std::vector<DisplayKit::Resolution> modes;
    // 260 modes, 1024 to 1283 wide, all covering the minimum, so four go past the 256-mode cap.
    for (uint32_t i = 0; i < 260; ++i)
        modes.push_back(Mode(1024 + i, 768));
    hardware.displays[15].modes = modes;
    LogCapture log;
    Start();
    ASSERT_TRUE(control->CollectDisplayInformation());
    EXPECT_EQ(control->numberOfDisplays, 16u);
    EXPECT_EQ(control->displayInformation.numberOfDisplays, 16u);
    EXPECT_EQ(Shown(14).modeCount, 1u);
    EXPECT_EQ(Shown(15).modeCount, 256u);
    EXPECT_EQ(control->displayInformation.displays[15].modeCount, 256u);
    // The first 256 in the kit's order are the ones kept.
    EXPECT_EQ(control->displayInformation.displays[15].modes[255].width, 1024u + 255u);
    EXPECT_EQ(Shown(15).modes[255].width, 1024u + 255u);
    EXPECT_TRUE(log.Contains("Only the first 16 displays are used."));
    EXPECT_TRUE(log.Contains("Only the first 256 usable modes of the display are used."));
}

TEST_F(DisplaySelectionTest, AnUnreadableCurrentSettingFailsTheSurvey)
{
    hardware.displays = { Display(0, 0, { Mode(1024, 768) }) };
    hardware.displays[0].currentSettingFails = true;
    kit = std::make_unique<FakeDisplayKit>(hardware);
    control->SetDisplayKit(kit->Kit());
    LogCapture log;
    // When the current setting can't be read, the display information isn't built, so Initialize
    // fails and logs both lines.
    EXPECT_FALSE(control->Initialize(1024, 768));
    EXPECT_TRUE(log.Contains("Couldn't get the current screen setting."));
    EXPECT_TRUE(log.Contains("Building the display information failed!"));
    EXPECT_FALSE(control->CollectDisplayInformation());

    // The capture spans both halves, so this message comes from the call on an empty list, which
    // also fails.
    hardware.displays.clear();
    EXPECT_FALSE(control->CollectDisplayInformation());
    EXPECT_TRUE(log.Contains("Got number of displays as 0."));
}

TEST_F(DisplaySelectionTest, TheSnapshotResetsItsHeaderAndKeepsTheGameSize)
{
    DisplayKit::Resolution interlaced = Mode(1280, 1024);
    // This flags value shows up in the record as interlaced = 1.
    interlaced.flags = 4;
    hardware.displays = { Display(0, 0, { Mode(1600, 1200), interlaced, Mode(1024, 768, 60, 48, false, true) }) };
    Start();
    // Fills the header with values, to show which ones BuildDisplayInformation resets and which it
    // keeps.
    control->displayInformation.gameWidth = 1234;
    control->displayInformation.gameHeight = 987;
    control->displayInformation.selectedDisplay = 3;
    control->displayInformation.scaleGraphics = 1;
    ASSERT_TRUE(control->BuildDisplayInformation());
    const DisplayInformation& record = control->displayInformation;
    EXPECT_EQ(record.numberOfDisplays, 1u);
    // 0xFFFFFFFF marks no selected display or mode.
    EXPECT_EQ(record.selectedDisplay, 0xFFFFFFFFu);
    EXPECT_EQ(record.selectedMode, 0xFFFFFFFFu);
    EXPECT_EQ(record.colorDepth, 0u);
    EXPECT_EQ(record.scaleGraphics, 0u);
    EXPECT_EQ(record.gameWidth, 1234u);
    EXPECT_EQ(record.gameHeight, 987u);
    ASSERT_EQ(record.displays[0].modeCount, 3u);
    EXPECT_EQ(record.displays[0].modes[0].width, 1600u);
    EXPECT_EQ(record.displays[0].modes[1].interlaced, 1u);
    // The snapshot keeps unsafe and stretched modes, so all three modes are recorded.
    EXPECT_EQ(record.displays[0].modes[2].isSafe, 0u);
    EXPECT_EQ(record.displays[0].modes[2].isStretched, 1u);
    EXPECT_EQ(record.displays[0].modes[2].refreshRate, 60u);
    // Table entries past numberOfDisplays stay empty.
    EXPECT_EQ(record.displays[1].modeCount, 0u);
}

TEST_F(DisplaySelectionTest, FinalizingDerivesTheGameModeFlagsAndNeedsADevice)
{
    hardware.displays = { Display(0, 0, { Mode(1024, 768) }), Display(1024, 0, { Mode(1024, 768) }) };
    hardware.displays[1].hasDevice = false;
    Start();
    ASSERT_TRUE(control->CollectDisplayInformation());
    struct Case {
        bool runInWindow;
        bool useCurrentResolution;
        bool use16Bit;
        bool needResolutionChange;
        bool needCapture;
        uint32_t colorDepth;
    };
    // Full screen at another resolution needs both a resolution change and a capture. Full screen
    // at the current resolution needs only a capture, and 16-bit is honoured only there. A window
    // needs neither and always gets 32 bits.
    const Case cases[] = {
        { false, false, false, true, true, 32 },
        { false, true, true, false, true, 16 },
        { true, false, false, false, false, 32 },
        { true, true, false, false, false, 32 },
    };
    for (const Case& c : cases) {
        control->selectedDisplay = 0;
        control->runInWindow = c.runInWindow;
        control->useCurrentResolution = c.useCurrentResolution;
        control->use16BitGraphics = c.use16Bit;
        control->useFullScreen = true;
        // Both flags are set before each call to show that FinalizeSettings clears them.
        control->resolutionChanged = true;
        control->displayCaptured = true;
        ASSERT_TRUE(control->FinalizeSettings());
        EXPECT_EQ(control->needResolutionChange, c.needResolutionChange);
        EXPECT_EQ(control->needCapture, c.needCapture);
        EXPECT_EQ(control->colorDepth, c.colorDepth);
        EXPECT_FALSE(control->resolutionChanged);
        EXPECT_FALSE(control->displayCaptured);
        EXPECT_EQ(control->useFullScreen, !c.runInWindow) << "a window never takes a full-screen context";
        EXPECT_EQ(control->selectedDevice, 1u);
        EXPECT_EQ(control->selectedDisplayBounds, hardware.displays[0].bounds);
    }
    LogCapture log;
    control->selectedDisplay = 1;
    // Display 1 has no device, so finalising fails and names the display. Index 7 is past the two
    // displays and fails as well.
    EXPECT_FALSE(control->FinalizeSettings());
    EXPECT_TRUE(log.Contains("Could not get graphics display handle for selected display 1."));
    control->selectedDisplay = 7;
    EXPECT_FALSE(control->FinalizeSettings());
}

} // namespace
} // namespace displaytest
