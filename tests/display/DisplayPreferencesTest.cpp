// The stored display selection (preference 4000): storing, restoring, when it is refused, and the default selection.
#include "DisplayTestFixture.h"
#include "LogCapture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace displaytest {
namespace {

// Two displays: the main one with three 60 Hz sizes, and a second at x 1024 with two 75 Hz modes.
// SetUp fills `hardware` before any test calls Start, so the kit is built from this list.
class DisplayPreferencesTest : public DisplaySelectionTest {
protected:
    void SetUp() override
    {
        DisplaySelectionTest::SetUp();
        hardware.displays = { Display(0, 0, { Mode(1024, 768), Mode(1280, 1024), Mode(1600, 1200) }),
            Display(1024, 0, { Mode(1280, 1024, 75), Mode(1024, 768, 75) }) };
    }

    // A selection as the dialog's OK leaves it, stored.
    void StoreSelection(uint32_t display, uint32_t mode, uint32_t width, uint32_t height)
    {
        // The survey has to run first, because the indexes below refer to its mode lists.
        ASSERT_TRUE(control->CollectDisplayInformation());
        control->selectedDisplay = display;
        control->selectedMode = mode;
        control->gameWidth = width;
        control->gameHeight = height;
        control->use16BitGraphics = false;
        control->scaleGraphics = false;
        control->useSquarePixels = true;
        // Stores a window at the current resolution, so the restored flags can be told apart from
        // the full-screen defaults.
        control->useFullScreen = false;
        control->runInWindow = true;
        control->rememberSelection = true;
        control->useCurrentResolution = true;
        ASSERT_TRUE(control->FinalizeSettings());
        // Passing true keeps the record in the preference store; false removes it (see
        // NotRemembering…).
        ASSERT_TRUE(control->SaveDisplayInformation(true));
    }

    // Returns the stored record in place, or null when its size isn't exactly that of
    // DisplayInformation. The tests below edit it through this pointer, and the control sees those
    // edits.
    DisplayInformation* Stored()
    {
        uint32_t size = 0;
        uint8_t* data = store->GetPreferenceResource(DisplayControl::kPreferenceID, &size);
        return size == sizeof(DisplayInformation) ? reinterpret_cast<DisplayInformation*>(data) : nullptr;
    }
};

TEST_F(DisplayPreferencesTest, AStoredSelectionIsUsedAfterARestart)
{
    Start();
    StoreSelection(1, 1, 1024, 768);
    const DisplayInformation* stored = Stored();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->selectedDisplay, 1u);
    EXPECT_EQ(stored->selectedMode, 1u);
    EXPECT_EQ(stored->runInWindow, 1u);
    EXPECT_EQ(stored->colorDepth, 32u);
    // Written to the file before Restart, so the restarted control reads the selection back from
    // the file.
    ASSERT_TRUE(store->SavePreferencesFile());

    Restart();
    LogCapture log;
    // false here lets a valid stored record stand in for the dialog, so no dialog is run.
    ASSERT_TRUE(control->HandleDisplaySelection(false));
    EXPECT_TRUE(control->usedSavedSelection);
    EXPECT_TRUE(log.Contains("Manual selection of the display is not necessary."));
    EXPECT_EQ(hardware.dialogsRun, 0);
    EXPECT_EQ(control->selectedDisplay, 1u);
    EXPECT_EQ(control->selectedMode, 1u);
    EXPECT_EQ(control->gameWidth, 1024u);
    EXPECT_EQ(control->gameHeight, 768u);
    EXPECT_TRUE(control->runInWindow);
    EXPECT_TRUE(control->useSquarePixels);
    EXPECT_TRUE(control->useCurrentResolution);
    EXPECT_FALSE(control->scaleGraphics);
    // The device for display 1 is 2 here, as it is 1 for display 0 in the finalising test.
    EXPECT_EQ(control->selectedDevice, 2u);
}

// A stored record that cannot be used as it stands is never used: the dialog is shown, or where none can be, the
// default selection is taken.
TEST_F(DisplayPreferencesTest, AStoredSelectionThatDoesNotFitIsNeverUsed)
{
    struct Case {
        const char* name;
        std::function<void(DisplayInformation&)> spoil;
    };
    // Display 1 has two modes, so mode 2 is out of range, and gameWidth 1600 is wider than either
    // of its modes. A count of 17 is more than the 16 displays the record holds.
    const Case cases[] = {
        { "display index out of range", [](DisplayInformation& r) { r.selectedDisplay = 5; } },
        { "display index none", [](DisplayInformation& r) { r.selectedDisplay = 0xFFFFFFFF; } },
        { "mode index out of range", [](DisplayInformation& r) { r.selectedMode = 2; } },
        { "mode index huge", [](DisplayInformation& r) { r.selectedMode = 0x7FFFFFFF; } },
        { "game width 0", [](DisplayInformation& r) { r.gameWidth = 0; } },
        { "game height 0", [](DisplayInformation& r) { r.gameHeight = 0; } },
        { "game area larger than the mode", [](DisplayInformation& r) { r.gameWidth = 1600; } },
        { "display count beyond the table", [](DisplayInformation& r) { r.numberOfDisplays = 17; } },
    };
    // Each spoiled record is tried twice: once where a dialog can run, where it must run once, and
    // once where it can't, where the default selection has to be taken.
    for (const bool dialogPossible : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dialogPossible ? ", with a dialog" : ", without a dialog"));
            hardware.canShowDialogs = dialogPossible;
            hardware.dialogsRun = 0;
            // The scripted user accepts what the dialog preselects.
            hardware.dialog = [](const char*, ControlWindow*, const ScreenMap*, const SelectionDialog::Callbacks* callbacks) {
                // Presses OK at once, so the result is whatever the dialog preselected.
                callbacks->controlChanged(callbacks->data, DisplayControl::kOKButton);
                return true;
            };
            // A fresh start and a fresh record for each case, so only one spoiled field is in play
            // at a time.
            Start();
            StoreSelection(1, 1, 1024, 768);
            c.spoil(*Stored());
            ASSERT_TRUE(store->SavePreferencesFile());
            Restart();
            ASSERT_TRUE(control->HandleDisplaySelection(false));
            EXPECT_FALSE(control->usedSavedSelection);
            EXPECT_EQ(hardware.dialogsRun, dialogPossible ? 1 : 0);
            // The main display at its preselected mode, with a usable game area.
            EXPECT_EQ(control->selectedDisplay, 0u);
            ASSERT_NE(control->SelectedMode(), nullptr);
            EXPECT_EQ(control->SelectedMode()->width, 1024u);
            EXPECT_GE(control->gameWidth, 800u);
            EXPECT_LE(control->gameWidth, control->SelectedMode()->width);
            EXPECT_GE(control->gameHeight, 600u);
        }
    }
}

TEST_F(DisplayPreferencesTest, ARecordOfAnotherSizeBringsTheDialog)
{
    Start();
    // 147000 bytes is shorter than the 147572-byte record, so the sizes can't match.
    std::vector<uint8_t> shortRecord(147000, 0);
    ASSERT_TRUE(store->AddPreferenceResource(DisplayControl::kPreferenceID, DisplayControl::kPreferenceName,
        static_cast<uint32_t>(shortRecord.size()), shortRecord.data()));
    LogCapture log;
    EXPECT_TRUE(control->NeedToSelectDisplay());
    // Both sizes are logged; the messages must match the logged text exactly.
    EXPECT_TRUE(log.Contains("The size of the saved DisplayInformation was 147000 bytes."));
    EXPECT_TRUE(log.Contains("The size of the new   DisplayInformation is  147572 byutes."));
    EXPECT_TRUE(log.Contains("ERROR: Function ended unsuccessfully."));
    // The same size check refuses to apply the short record.
    EXPECT_FALSE(control->SetParametersFromSavedInformation());
}

TEST_F(DisplayPreferencesTest, HeldModifiersOrTheSettingBringTheDialogBack)
{
    struct Case {
        uint32_t modifiers;
        bool setting;
        const char* message;
    };
    // The stored-display setting logs the same option-key message as the key itself. With no key
    // held and no setting, the valid stored record is used.
    const Case cases[] = {
        { DisplayControl::kOptionKey, false, "Holding down the option key." },
        { DisplayControl::kRightOptionKey, false, "Holding down the right option key." },
        { DisplayControl::kCommandKey, false, "Holding down the command key." },
        { 0, true, "Holding down the option key." },
        { 0, false, "Manual selection of the display is not necessary." },
    };
    Start();
    // A valid record is stored before the loop, so a missing record can't be what forces the
    // selection.
    StoreSelection(0, 2, 1280, 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        hardware.modifiers = c.modifiers;
        // The environment setting is set or cleared for each case, so no case inherits it.
        if (c.setting)
            setenv("KESTROVA_SELECT_DISPLAY", "1", 1);
        else
            unsetenv("KESTROVA_SELECT_DISPLAY");
        LogCapture log;
        EXPECT_EQ(control->NeedToSelectDisplay(), c.modifiers != 0 || c.setting);
        EXPECT_TRUE(log.Contains(c.message));
    }
    // Cleared again so later tests don't see it.
    unsetenv("KESTROVA_SELECT_DISPLAY");
}

TEST_F(DisplayPreferencesTest, OnlyAChangeOfTheModeListsCountsAsChangedDisplays)
{
    struct Case {
        const char* name;
        std::function<void(DisplayInformation&)> change;
        const char* message; // null: no change is seen
    };
    // Mode count, display count and every per-mode field except interlaced are compared. The
    // interlaced flag and the header fields (color depth, remember flag) are not, so changing them
    // alone still lets the stored record be used.
    const Case cases[] = {
        { "a mode more", [](DisplayInformation& r) { r.displays[1].modeCount = 3; },
            "Number of modes differ so manual display selection is necessary." },
        { "another refresh rate", [](DisplayInformation& r) { r.displays[0].modes[2].refreshRate = 85; },
            "The refresh rates are different so manual selection is necessary." },
        { "another resolution ID", [](DisplayInformation& r) { r.displays[1].modes[0].resolutionID ^= 1; },
            "The resolution IDs are different so manual selection is necessary." },
        { "another width", [](DisplayInformation& r) { r.displays[0].modes[0].width = 1152; },
            "The widths are different so manual selection is necessary." },
        { "another height", [](DisplayInformation& r) { r.displays[0].modes[1].height = 960; },
            "The heights are different so manual selection is necessary." },
        { "16 bits", [](DisplayInformation& r) { r.displays[0].modes[0].has16Bit = 0; },
            "The 16 bit capabilities are different so manual selection is necessary." },
        { "32 bits", [](DisplayInformation& r) { r.displays[0].modes[0].has32Bit = 0; },
            "The 32 bit capabilities are different so manual selection is necessary." },
        { "safe", [](DisplayInformation& r) { r.displays[1].modes[1].isSafe = 0; },
            "The isSafe parameters are different so manual selection is necessary." },
        { "stretched", [](DisplayInformation& r) { r.displays[1].modes[1].isStretched = 1; },
            "The isStretched parameters are different so manual selection is necessary." },
        { "a display less", [](DisplayInformation& r) { r.numberOfDisplays = 1; },
            "Number of displays has changed so manual selection is necessary." },
        { "interlaced only", [](DisplayInformation& r) { r.displays[0].modes[1].interlaced = 1; }, nullptr },
        { "header only", [](DisplayInformation& r) { r.colorDepth = 16; r.rememberSelection = 0; }, nullptr },
    };
    Start();
    StoreSelection(0, 0, 1024, 768);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is stored again for each case, so each edit is the only difference from the
        // current survey.
        StoreSelection(0, 0, 1024, 768);
        c.change(*Stored());
        LogCapture log;
        EXPECT_EQ(control->NeedToSelectDisplay(), c.message != nullptr);
        if (c.message != nullptr)
            EXPECT_TRUE(log.Contains(c.message));
        else
            EXPECT_TRUE(log.Contains("It was found that all display parameters are identical so no manual selection is required."));
    }
}

TEST_F(DisplayPreferencesTest, NotRememberingRemovesTheStoredSelection)
{
    Start();
    StoreSelection(0, 1, 1024, 768);
    EXPECT_TRUE(store->ResourceExists(DisplayControl::kPreferenceID));
    // Not remembering deletes the stored record, and with no record the selection has to be made
    // again.
    ASSERT_TRUE(control->SaveDisplayInformation(false));
    EXPECT_FALSE(store->ResourceExists(DisplayControl::kPreferenceID));
    EXPECT_TRUE(control->NeedToSelectDisplay());
}

TEST_F(DisplayPreferencesTest, TheDefaultSelectionChecksItsIndexesAndFixesTheSettings)
{
    Start();
    ASSERT_TRUE(control->CollectDisplayInformation());
    control->selectedDisplay = 1;
    control->selectedMode = 0;
    control->runInWindow = true;
    {
        LogCapture log;
        // There are two displays (0 and 1), so display 2 is refused. Display 1 has two modes, so
        // mode 2 is refused too.
        EXPECT_FALSE(control->SetDefaultDisplaySelection(2, 0));
        EXPECT_TRUE(log.Contains("The selected display 2 is larger than the number of displays."));
        EXPECT_FALSE(control->SetDefaultDisplaySelection(1, 2));
        EXPECT_TRUE(log.Contains("The selected mode 2 is larger than the number of modes."));
    }
    // Refused calls leave the earlier selection and flags as they were.
    EXPECT_EQ(control->selectedDisplay, 1u);
    EXPECT_TRUE(control->runInWindow);

    StoreSelection(0, 0, 1024, 768);
    // A valid call sets fixed defaults whatever was stored: full screen, 32 bits, scaling, square
    // pixels, and not remembered. Because the selection is not remembered, the record
    // StoreSelection wrote is deleted.
    ASSERT_TRUE(control->SetDefaultDisplaySelection(1, 1));
    EXPECT_EQ(control->selectedDisplay, 1u);
    EXPECT_EQ(control->selectedMode, 1u);
    EXPECT_FALSE(control->use16BitGraphics);
    EXPECT_TRUE(control->scaleGraphics);
    EXPECT_TRUE(control->useSquarePixels);
    EXPECT_TRUE(control->useFullScreen);
    EXPECT_FALSE(control->runInWindow);
    EXPECT_FALSE(control->rememberSelection);
    EXPECT_FALSE(control->useCurrentResolution);
    EXPECT_EQ(control->selectedDevice, 2u);
    EXPECT_FALSE(store->ResourceExists(DisplayControl::kPreferenceID)) << "not remembered, so removed";
}

TEST_F(DisplayPreferencesTest, TheDefaultSearchPresetsTheGameArea)
{
    struct Case {
        const char* name;
        std::vector<DisplayKit::Resolution> modes;
        uint32_t minimumWidth;
        uint32_t minimumHeight;
        uint32_t gameWidth;
        uint32_t gameHeight;
    };
    // Case two: 1024 x 768 exists only stretched, so the minimum rises to the next taller plain
    // size, 1152 x 870. In case three 1152 x 870 also has a stretched twin, so 1280 x 1024 is used
    // instead. In case four nothing is taller, so the minimum stays 1024 x 768.
    const Case cases[] = {
        { "the exact size, unstretched", { Mode(1024, 768), Mode(1280, 1024) }, 1024, 768, 1024, 768 },
        { "only a stretched exact size: the next taller unstretched size",
            { Mode(1024, 768, 60, 48, true, true), Mode(1152, 870), Mode(1280, 1024) }, 1152, 870, 1152, 870 },
        { "a taller size with a stretched twin is passed over",
            { Mode(1024, 768, 60, 48, true, true), Mode(1152, 870), Mode(1152, 870, 60, 48, true, true), Mode(1280, 1024) }, 1280, 1024,
            1280, 1024 },
        { "nothing taller: the minimum stays", { Mode(1280, 768) }, 1024, 768, 1024, 768 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hardware.displays = { Display(0, 0, c.modes) };
        Start();
        // 1 x 1 marks the game size, so the test can see whether the search wrote to it.
        control->gameWidth = 1;
        control->gameHeight = 1;
        LogCapture log;
        // In every case here the search reports that no good mode was found, yet it still updates
        // the minimum.
        EXPECT_FALSE(control->FindDefaultDisplaySelection());
        EXPECT_TRUE(log.Contains("A good mode could not be found."));
        EXPECT_EQ(control->minimumGameWidth, c.minimumWidth);
        EXPECT_EQ(control->minimumGameHeight, c.minimumHeight);
        // The game size is expected to change only when it equals the new minimum and a mode of
        // that size has flags of 0; otherwise it stays 1 x 1.
        const bool preset = c.gameWidth == c.minimumWidth && c.gameHeight == c.minimumHeight
            && std::any_of(c.modes.begin(), c.modes.end(), [&](const DisplayKit::Resolution& m) {
                   return m.width == c.gameWidth && m.height == c.gameHeight && m.flags == 0;
               });
        EXPECT_EQ(control->gameWidth, preset ? c.gameWidth : 1u);
        EXPECT_EQ(control->gameHeight, preset ? c.gameHeight : 1u);
    }

    // A stored selection or a held key leaves everything alone.
    hardware.displays = { Display(0, 0, { Mode(1024, 768, 60, 48, true, true), Mode(1152, 870) }) };
    Start();
    hardware.modifiers = DisplayControl::kOptionKey;
    // With the option key held, the search changes nothing: the minimum stays 1024 although the
    // exact size exists only stretched.
    EXPECT_FALSE(control->FindDefaultDisplaySelection());
    EXPECT_EQ(control->minimumGameWidth, 1024u);
}

} // namespace
} // namespace displaytest
