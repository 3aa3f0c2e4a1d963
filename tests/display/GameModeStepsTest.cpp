// The steps of the game display mode over a fake display kit: resolution changes, capture and release, refusals.
#include "DisplayTestFixture.h"
#include "LogCapture.h"

namespace displaytest {
namespace {

class GameModeStepsTest : public DisplaySelectionTest {
protected:
    void SetUp() override
    {
        DisplaySelectionTest::SetUp();
        // One display at index 0 with two modes; mode 0 (1280 x 1024 at 75) is chosen below, and
        // the resolution test expects a change to it to reach the kit.
        hardware.displays = { Display(0, 0, { Mode(1280, 1024, 75), Mode(1024, 768, 60) }) };
        Start();
        // Display information is collected before a display and mode index are chosen, and before
        // FinalizeSettings, which the tests call again after each change to runInWindow or
        // useCurrentResolution so that the steps see the new setting.
        ASSERT_TRUE(control->CollectDisplayInformation());
        control->selectedDisplay = 0;
        control->selectedMode = 0;
        control->runInWindow = false;
        control->useCurrentResolution = false;
        ASSERT_TRUE(control->FinalizeSettings());
        control->screenRef = 1;
    }
};

TEST_F(GameModeStepsTest, TheResolutionChangesOnceAndComesBackOnce)
{
    // Both IDs are read before any change, so the kit's record can be checked for the change and
    // then the restore, in that order.
    const uint32_t selected = control->displays[0].modes[0].resolutionID;
    const uint32_t current = control->displays[0].currentResolutionID;
    LogCapture log;
    ASSERT_TRUE(control->SetNewResolution());
    EXPECT_TRUE(control->resolutionChanged);
    // A second change without a restore is refused and logged and never reaches the kit, which is
    // why the record at the end holds only two IDs.
    EXPECT_FALSE(control->SetNewResolution());
    EXPECT_TRUE(log.Contains("The resolution of the screen has already been changed."));
    ASSERT_TRUE(control->SetOldResolution());
    EXPECT_FALSE(control->resolutionChanged);
    // Restoring clears resolutionChanged, so a second restore has nothing to undo.
    EXPECT_FALSE(control->SetOldResolution());
    EXPECT_TRUE(log.Contains("The resolution has not been changed, so it cannot be changed back."));
    EXPECT_EQ(hardware.resolutionChanges, (std::vector<uint32_t> { selected, current }));

    // A change the kit refuses leaves nothing to restore.
    hardware.setResolutionResult = -1;
    // The kit's -1 is logged and resolutionChanged stays false, so the restore that follows fails.
    EXPECT_FALSE(control->SetNewResolution());
    EXPECT_TRUE(log.Contains("Got error -1 trying to change screen resolution."));
    EXPECT_FALSE(control->SetOldResolution());

    // At the current resolution neither step calls the kit.
    hardware.resolutionChanges.clear();
    control->useCurrentResolution = true;
    // Finalized again so that useCurrentResolution takes effect before the steps run.
    ASSERT_TRUE(control->FinalizeSettings());
    EXPECT_TRUE(control->SetNewResolution());
    EXPECT_TRUE(control->SetOldResolution());
    EXPECT_TRUE(hardware.resolutionChanges.empty());
}

TEST_F(GameModeStepsTest, TheScreenIsCapturedOnceAndReleasedOnce)
{
    LogCapture log;
    // Releasing before any capture fails and logs.
    EXPECT_FALSE(control->ReleaseDisplay());
    EXPECT_TRUE(log.Contains("The display has not been captured, so it cannot be released."));
    ASSERT_TRUE(control->CaptureDisplay());
    EXPECT_TRUE(control->displayCaptured);
    EXPECT_EQ(hardware.acquired, 1);
    // A second capture is refused and acquired stays at 1: the kit is not called again.
    EXPECT_FALSE(control->CaptureDisplay());
    EXPECT_TRUE(log.Contains("The screen has already been captured."));
    EXPECT_EQ(hardware.acquired, 1);
    ASSERT_TRUE(control->ReleaseDisplay());
    EXPECT_EQ(hardware.released, 1);
    EXPECT_FALSE(control->displayCaptured);

    // Nothing to capture in a window; a kit that refuses fails the capture.
    control->runInWindow = true;
    ASSERT_TRUE(control->FinalizeSettings());
    // In a window the capture succeeds and only logs; acquired stays at 1 because the kit is not
    // called.
    EXPECT_TRUE(control->CaptureDisplay());
    EXPECT_TRUE(log.Contains("The display need not be captured."));
    EXPECT_EQ(hardware.acquired, 1);
    control->runInWindow = false;
    ASSERT_TRUE(control->FinalizeSettings());
    // The kit now refuses to acquire, and the capture fails with its error code in the log.
    hardware.acquireResult = -1;
    EXPECT_FALSE(control->CaptureDisplay());
    EXPECT_TRUE(log.Contains("Got error -1 trying to acquire the display."));
}

TEST_F(GameModeStepsTest, EveryDisplayIsNeverCapturedHere)
{
    LogCapture log;
    // Here the loader fails, so the all-displays capture below has no function to call, the
    // release finds nothing captured, and allDisplaysCaptured stays false.
    EXPECT_FALSE(control->LoadDirectDisplayFunctionPointers());
    EXPECT_TRUE(log.Contains("Not running on MacOS X so DirectDisplay API cannot be loaded."));
    EXPECT_FALSE(control->CaptureAllDisplays());
    EXPECT_TRUE(log.Contains("The display capture function is not available."));
    EXPECT_FALSE(control->ReleaseAllDisplays());
    EXPECT_TRUE(log.Contains("The display has not been captured."));
    EXPECT_FALSE(control->allDisplaysCaptured);
}

} // namespace
} // namespace displaytest
