// The preferences and audio screens in the started program: each setting changed on its switch bar, the bar
// sliding to it, and the choice kept after a restart; Cancel keeping or bringing back what was stored.
#include "screens/AudioScreen.h"
#include "screens/PreferencesScreen.h"

#include "audio/AudioVolumeLevels.h"
#include "foundation/VideoTimer.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/General.h"
#include "shell/ScenarioLoading.h"

#include "StartedProgram.h"

#include <gtest/gtest.h>

namespace {

using namespace flowtest;

// Every test shares one started program: StartProgram starts it only on the first call and
// afterwards just reports whether that start succeeded, so each test sets the values it needs
// itself.
class SettingsScreens : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartProgram()); }
    // Destroying the scenario after each test means every test that needs one loads it itself with
    // LoadScenarioAtOnce.
    void TearDown() override { (void)DestroyScenarioData(); }

    // A switch-bar control counts as chosen when its state is kControlOn; a test reads a setting
    // shown on screen this way.
    static bool On(int16_t control) { return controls[control].state == kControlOn; }
    // Ticks until every slide of these bars has run its course.
    template <size_t N>
    static void WaitForSlides(const SwitchBar (&bars)[N])
    {
        // The wait runs to the latest endTime of all the bars, so a single call covers several
        // slides started together.
        double end = 0.0;
        for (const SwitchBar& bar : bars)
            end = bar.endTime > end ? bar.endTime : end;
        // The tick clock moves only in whole ticks, so this ends on the first tick more than 0.05
        // s past that end, and the next Tick runs one more frame before any position is read.
        ASSERT_TRUE(TickUntil([end] { return VideoTimer::GetCurrentTime() > end + 0.05; }, 100000));
        Tick();
    }
};

TEST_F(SettingsScreens, EachPreferenceChangedOnItsBarIsKeptAfterARestart)
{
    General& settings = *General::general;
    // These are the values in memory before the screen opens: difficulty 2 is the Medium control 7
    // checked below, and the zero detail values put each of the other bars at its maxY.
    settings.difficulty = 2;
    settings.graphicalComplexity = 0;
    settings.backgroundComplexity = 0;
    settings.textureDetail = 0;
    settings.lowMemoryMode = false;
    ASSERT_TRUE(LoadScenarioAtOnce(kDefaultScenarioFileName));
    ASSERT_TRUE(EnterScreen(kPreferencesMode));
    // The stored values: Medium (control 7) and each "Maximum", the first control of its column, at the top.
    for (const int16_t control : {7, 11, 17, 21})
        EXPECT_TRUE(On(control)) << control;
    EXPECT_FALSE(On(kLowMemoryControl));
    WaitForSlides(switchBars);
    EXPECT_EQ(switchBars[0].target, 2u);
    // The bar's position follows its target: target 2 sits two deltaY steps above minY.
    EXPECT_DOUBLE_EQ(switchBars[0].currentY, switchBars[0].minY + 2 * switchBars[0].deltaY);
    for (uint32_t bar = 1; bar < kPreferencesBarCount; ++bar)
        EXPECT_DOUBLE_EQ(switchBars[bar].currentY, switchBars[bar].maxY) << bar;

    // Each case names the control to click, its bar, the position that bar should slide to, and
    // the General member with the value it must hold after OK. Position and stored value are not
    // the same number here; the table gives both.
    struct Case {
        int16_t control;
        uint32_t bar;
        uint32_t position;
        // Through this member pointer one loop reads every setting as settings.*c.setting.
        uint32_t General::*setting;
        uint32_t value;
    };
    const Case cases[] = {
        {5, 0, 4, &General::difficulty, 4},
        {14, 1, 1, &General::graphicalComplexity, 3},
        {19, 2, 0, &General::backgroundComplexity, 2},
        {25, 3, 4, &General::textureDetail, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        ClickControl(c.control);
        EXPECT_TRUE(On(c.control));
        EXPECT_EQ(switchBars[c.bar].target, c.position);
        // Nothing reaches General before OK.
        EXPECT_NE(settings.*c.setting, c.value);
    }
    // The low-memory switch has no bar, so its change is checked only after OK.
    ClickControl(kLowMemoryControl);
    WaitForSlides(switchBars);
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(switchBars[c.bar].currentY, switchBars[c.bar].PositionY(c.position)) << c.control;

    ClickControl(kPreferencesOkControl);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    for (const Case& c : cases)
        EXPECT_EQ(settings.*c.setting, c.value) << c.control;
    EXPECT_TRUE(settings.lowMemoryMode);
    // The texture detail changed: the scenario is loaded again with it.
    EXPECT_FALSE(scenarioLoaded);

    // Zeroing the values in memory before the restart means the checks below can pass only if OK
    // wrote them to the preferences on disk.
    settings.difficulty = settings.graphicalComplexity = settings.backgroundComplexity = settings.textureDetail = 0;
    settings.lowMemoryMode = false;
    // This drops the preference resources held in memory and the pilot thumbnails, reads the file
    // again and applies the settings, volumes and user information from it.
    ASSERT_TRUE(RestartFromPreferencesOnDisk());
    for (const Case& c : cases)
        EXPECT_EQ(settings.*c.setting, c.value) << c.control;
    EXPECT_TRUE(settings.lowMemoryMode);

    // Shown again as stored; Cancel stores nothing, and OK without a texture change keeps the scenario.
    ASSERT_TRUE(LoadScenarioAtOnce(kDefaultScenarioFileName));
    ASSERT_TRUE(EnterScreen(kPreferencesMode));
    for (const Case& c : cases)
        EXPECT_TRUE(On(c.control)) << c.control;
    EXPECT_TRUE(On(kLowMemoryControl));
    // Control 9 changes the difficulty only on screen; after Cancel the stored 4 must still be in
    // force.
    ClickControl(9);
    ClickControl(kPreferencesCancelControl);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_EQ(settings.difficulty, 4u);
    ASSERT_TRUE(EnterScreen(kPreferencesMode));
    // Control 13 sets graphical complexity 2 and the texture detail stays as it was, so after OK
    // the scenario is still loaded.
    ClickControl(13);
    ClickControl(kPreferencesOkControl);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_EQ(settings.graphicalComplexity, 2u);
    EXPECT_TRUE(scenarioLoaded);
}

TEST_F(SettingsScreens, EachVolumeIsHeardAtOnceAndKeptAfterARestartWhileCancelRestoresIt)
{
    General& settings = *General::general;
    ASSERT_TRUE(settings.SetSoundEffectsVolumeSetting(4) && settings.SetVocalEffectsVolumeSetting(8)
        && settings.SetDroneEffectsVolumeSetting(2) && settings.SetMusicEffectsVolumeSetting(4));
    ASSERT_TRUE(settings.SaveNewVolumesPreferences());
    // Each volume column lists its levels from the top down, so a level's control is first + 10 -
    // level: level 4 is first + 6, and level 10 is the first control.
    const auto control = [](int16_t first, uint32_t level) { return static_cast<int16_t>(first + 10 - level); };

    ASSERT_TRUE(EnterScreen(kAudioMode));
    EXPECT_TRUE(On(control(kFirstEffectsVolumeControl, 4)));
    EXPECT_TRUE(On(control(kFirstVoicesVolumeControl, 8)));
    EXPECT_EQ(audioSwitchBars[1].target, 8u);
    // Control 10 is level 5: set at once, and the sound players hear it.
    ClickControl(10);
    // The level is stored at once, and the players hear it as level / 10: 5 gives 0.5, and the
    // restored 4 gives 0.4.
    EXPECT_EQ(settings.soundEffectsVolumeSetting, 5u);
    EXPECT_DOUBLE_EQ(AudioVolumeLevels::audioVolumeLevels->soundEffectsVolume, 0.5);
    EXPECT_EQ(audioSwitchBars[0].target, 5u);
    // Cancel brings back the levels saved before the screen opened, both in General and in what
    // the players hear.
    ClickControl(kAudioCancelControl);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_EQ(settings.soundEffectsVolumeSetting, 4u);
    EXPECT_DOUBLE_EQ(AudioVolumeLevels::audioVolumeLevels->soundEffectsVolume, 0.4);

    struct Case {
        int16_t first;
        uint32_t level;
        uint32_t General::*setting;
        uint32_t AudioVolumeLevels::*heard;
    };
    // Levels 0 and 10 test both ends of a column. The cases follow the bars' order, so cases[bar]
    // gives each bar's expected position below.
    const Case cases[] = {
        {kFirstEffectsVolumeControl, 0, &General::soundEffectsVolumeSetting, &AudioVolumeLevels::soundEffectsVolumeSetting},
        {kFirstVoicesVolumeControl, 3, &General::vocalEffectsVolumeSetting, &AudioVolumeLevels::vocalEffectsVolumeSetting},
        {kFirstDronesVolumeControl, 10, &General::droneEffectsVolumeSetting, &AudioVolumeLevels::droneEffectsVolumeSetting},
        {kFirstMusicVolumeControl, 7, &General::musicVolumeSetting, &AudioVolumeLevels::musicVolumeSetting},
    };
    ASSERT_TRUE(EnterScreen(kAudioMode));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        ClickControl(control(c.first, c.level));
        EXPECT_EQ(settings.*c.setting, c.level);
        EXPECT_EQ(AudioVolumeLevels::audioVolumeLevels->*c.heard, c.level);
    }
    WaitForSlides(audioSwitchBars);
    for (uint32_t bar = 0; bar < kAudioBarCount; ++bar)
        EXPECT_DOUBLE_EQ(audioSwitchBars[bar].currentY, audioSwitchBars[bar].PositionY(cases[bar].level)) << bar;
    // The highest level sits at the top of its column.
    EXPECT_DOUBLE_EQ(audioSwitchBars[2].currentY, audioSwitchBars[2].maxY);
    ClickControl(kAudioOkControl);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);

    // The other levels set in memory here mean the restart can show the chosen ones only if OK
    // wrote them to disk.
    ASSERT_TRUE(settings.SetSoundEffectsVolumeSetting(4) && settings.SetVocalEffectsVolumeSetting(8)
        && settings.SetDroneEffectsVolumeSetting(2) && settings.SetMusicEffectsVolumeSetting(4));
    ASSERT_TRUE(RestartFromPreferencesOnDisk());
    for (const Case& c : cases) {
        EXPECT_EQ(settings.*c.setting, c.level) << c.first;
        EXPECT_EQ(AudioVolumeLevels::audioVolumeLevels->*c.heard, c.level) << c.first;
    }
    ASSERT_TRUE(EnterScreen(kAudioMode));
    // After the restart the screen opens showing the levels read back from disk.
    for (const Case& c : cases)
        EXPECT_TRUE(On(control(c.first, c.level))) << c.first;
    ClickControl(kAudioCancelControl);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
}

} // namespace
