// The main screen's panels, code words and layout, and the menu screen protocol with the stand-in screens.
#include "screens/MainScreen.h"
#include "screens/MenuScreen.h"

#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/ScenarioLoading.h"

#include "../foundation/LogCapture.h"
#include "ScreensTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

using Phase = MainScreenPhase;

TEST(MainScreenPanels, TopButtonsOpenAndCloseThePanels)
{
    struct Case {
        Phase from;
        int16_t control;
        Phase to;
    };
    const Case cases[] = {
        {Phase::kNone, kGamePanelControl, Phase::kGame},
        {Phase::kGame, kGamePanelControl, Phase::kNone},
        {Phase::kGameAndSettings, kGamePanelControl, Phase::kNone},
        {Phase::kInformation, kGamePanelControl, Phase::kGame},
        {Phase::kGameTypeChoice, kGamePanelControl, Phase::kGameTypeChoice},
        {Phase::kInformation, kInformationPanelControl, Phase::kNone},
        {Phase::kNone, kInformationPanelControl, Phase::kInformation},
        {Phase::kGameAndSettings, kInformationPanelControl, Phase::kInformation},
        {Phase::kGame, kSettingsPanelControl, Phase::kGameAndSettings},
        {Phase::kGameAndSettings, kSettingsPanelControl, Phase::kGame},
        {Phase::kNone, kSettingsPanelControl, Phase::kNone},
        {Phase::kGameTypeChoice, kCloseGameTypeChoiceControl, Phase::kNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainScreenNextPhase(c.from, c.control), c.to)
            << static_cast<int>(c.from) << " with control " << c.control;
}

std::set<int16_t> Where(bool (*test)(const DialogControl&))
{
    std::set<int16_t> found;
    for (int16_t i = 0; i < kMainScreenControlCount; ++i) {
        if (test(controls[i]))
            found.insert(i);
    }
    return found;
}

TEST(MainScreenPanels, EachPhaseShowsItsControlsAndTheRulesSwitchPlayAndScenarioSelectionOff)
{
    struct Case {
        Phase phase;
        bool defaultScenarioPlayable;
        uint32_t playableScenarios;
        std::set<int16_t> visible;
        std::set<int16_t> inactiveButVisible;
    };
    const Case cases[] = {
        {Phase::kNone, true, 2, {0, 1, 2, 3}, {}},
        {Phase::kNone, false, 2, {0, 1, 2, 3}, {0}},
        {Phase::kGame, true, 2, {0, 1, 2, 3, 4, 5, 6, 7, 15, 21, 22, 23}, {}},
        {Phase::kGame, true, 1, {0, 1, 2, 3, 4, 5, 6, 7, 15, 21, 22, 23}, {7}},
        {Phase::kGameAndSettings, true, 0,
            {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 26, 27}, {7}},
        {Phase::kInformation, true, 2, {0, 1, 2, 3, 8, 9, 10, 16, 17, 18, 19}, {}},
        {Phase::kGameTypeChoice, true, 2, {20, 21, 22, 23, 28, 29, 30, 31, 32}, {}},
    };
    for (const Case& c : cases) {
        numberControls = kMainScreenControlCount;
        for (DialogControl& control : controls) {
            control.visible = 1;
            control.active = 1;
        }
        scenarioAvailable = c.defaultScenarioPlayable;
        numberAvailableScenarios = c.playableScenarios;
        controlVisibilityPhase = c.phase;
        MainScreenSetControls();
        EXPECT_EQ(Where([](const DialogControl& d) { return d.visible != 0; }), c.visible)
            << static_cast<int>(c.phase);
        EXPECT_EQ(Where([](const DialogControl& d) { return d.visible != 0 && d.active == 0; }), c.inactiveButVisible)
            << static_cast<int>(c.phase);
    }
    // No saved game: the resume control is hidden in every phase.
    EXPECT_EQ(controls[kResumeControl].visible, 0);
    numberControls = 0;
    scenarioAvailable = false;
    numberAvailableScenarios = 0;
    controlVisibilityPhase = Phase::kNone;
}

class CodeWordTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        std::memset(inputString, 0, sizeof(inputString));
        isFading = false;
        comingMode = kMainMode;
        keyCheatsActive = false;
        testingNameEntryScreen = false;
    }
    static MainScreenWord Type(const char* text)
    {
        MainScreenWord last = MainScreenWord::kNone;
        for (const char* c = text; *c != 0; ++c)
            last = MainScreenTypeCharacter(static_cast<uint8_t>(*c));
        return last;
    }
};

TEST_F(CodeWordTest, EachWordHasItsEffectAndEmptiesTheBuffer)
{
    struct Case {
        const char* typed;
        MainScreenWord word;
        bool leaves;
        GameMode target;
        const char* bufferAfter;
    };
    const Case cases[] = {
        {"xxdorny quilpet", MainScreenWord::kKeyCheats, false, kMainMode, ""},
        {"tok su wirf", MainScreenWord::kWinScreen, true, kWinMode, ""},
        {"gravelpush", MainScreenWord::kNameEntry, true, kNameEntryMode, ""},
        {"plovik", MainScreenWord::kPlovik, true, kCheatMode, "plovik"},
        {"vaske", MainScreenWord::kVaske, false, kMainMode, "vaske"},
        {"dorny quilpe", MainScreenWord::kNone, false, kMainMode, "dorny quilpe"},
    };
    for (const Case& c : cases) {
        Reset();
        GameControl::gameControl->score = 1234;
        EXPECT_EQ(Type(c.typed), c.word) << c.typed;
        EXPECT_EQ(isFading, c.leaves) << c.typed;
        EXPECT_EQ(comingMode, c.target) << c.typed;
        EXPECT_STREQ(inputString, c.bufferAfter) << c.typed;
        if (c.word == MainScreenWord::kNameEntry) {
            EXPECT_EQ(GameControl::gameControl->score, 0u);
            EXPECT_TRUE(testingNameEntryScreen);
        }
        if (c.word == MainScreenWord::kPlovik)
            EXPECT_EQ(nextDesiredMode, kMainMode);
    }
}

TEST_F(CodeWordTest, TheKeyCheatWordTurnsTheSwitchOverEachTime)
{
    Type("dorny quilpet");
    EXPECT_TRUE(keyCheatsActive);
    Type("dorny quilpet");
    EXPECT_FALSE(keyCheatsActive);
}

TEST_F(CodeWordTest, ALongBufferWithoutAWordDropsItsFirstEightCharacters)
{
    Type("abcdefghijklmnop");
    EXPECT_STREQ(inputString, "abcdefghijklmnop");
    Type("q");
    EXPECT_STREQ(inputString, "ijklmnopq");
    // A word split by the trimming is still found once typed out.
    Reset();
    Type("12345678901234tok su wirf");
    EXPECT_EQ(comingMode, kWinMode);
}

TEST(MainScreenLayout, PlacesTheLogoAndGrowsTheCompanionPictureToFillTheHeight)
{
    MainScreenSizes sizes;
    sizes.width = 1024;
    sizes.height = 768;
    sizes.logoHalfWidth = 200;
    sizes.logoHalfHeight = 50;
    sizes.frameHalfHeight = 20;
    sizes.vixTopHalfWidth = 100;
    sizes.vixTopHalfHeight = 150;
    sizes.vixBotHalfHeight = 150;
    const MainScreenLayout layout = ComputeMainScreenLayout(sizes, 1.0);
    EXPECT_EQ(layout.logoX, 312.0);
    EXPECT_EQ(layout.logoY, 634.0);
    EXPECT_EQ(layout.kestrovX, 312.0);
    EXPECT_EQ(layout.kestrovY, 548.0);
    EXPECT_EQ(layout.vixScale, 1.25);
    EXPECT_EQ(layout.vixX, 837.0);
    EXPECT_EQ(layout.vixBotY, 171.0);
    EXPECT_EQ(layout.vixTopY, 546.0);

    // Height plus the dialog's height no more than twice the picture's height: the scale stays, and never shrinks.
    sizes.width = 800;
    sizes.height = 600;
    EXPECT_EQ(ComputeMainScreenLayout(sizes, 1.0).vixScale, 1.0);
    EXPECT_EQ(ComputeMainScreenLayout(sizes, 1.5).vixScale, 1.5);

    // A tall picture is moved down so its top half stays on the display.
    sizes.vixTopHalfHeight = 400;
    sizes.vixBotHalfHeight = 50;
    const MainScreenLayout tall = ComputeMainScreenLayout(sizes, 1.0);
    EXPECT_EQ(tall.vixTopY, 200.0);
    EXPECT_EQ(tall.vixBotY, -600.0);

    // A picture without height (a broken sheet) cannot hang the layout.
    sizes.vixTopHalfHeight = 0;
    sizes.vixBotHalfHeight = 0;
    EXPECT_EQ(ComputeMainScreenLayout(sizes, 1.0).vixScale, 1.0);
}

class MenuProtocolTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screenstest::UseGLContext());
        InstallMenuScreens();
        currentMode = kMainMode;
        requestedMode = kMainMode;
        comingMode = kMainMode;
        isFading = false;
        programQuitting = false;
    }
    void TearDown() override
    {
        (void)StopGameTimer();
        GameModeTable::ClearScreens();
        programQuitting = false;
        isFading = false;
    }
};

TEST_F(MenuProtocolTest, AScreenNotBuiltYetReturnsToTheMainScreen)
{
    LogCapture log;
    requestedMode = kWinMode;
    GameLoop();
    EXPECT_EQ(currentMode, kWinMode);
    EXPECT_TRUE(log.Contains("The win screen is not built yet; back to the main screen."));
    // Its first frame starts the leaving fade, the next one (the fade tiles being done) requests the main screen.
    GameLoop();
    EXPECT_TRUE(isFading);
    EXPECT_EQ(comingMode, kMainMode);
    EXPECT_EQ(requestedMode, kWinMode);
    GameLoop();
    EXPECT_EQ(requestedMode, kMainMode);
    GameLoop();
    EXPECT_EQ(currentMode, kMainMode);
    EXPECT_FALSE(isFading);
}

TEST_F(MenuProtocolTest, AQuitIsTakenUpByWhateverScreenIsCurrent)
{
    for (const GameMode mode : {kMainMode, kCreditsMode}) {
        SetUp();
        requestedMode = mode;
        GameLoop();
        programQuitting = true;
        GameLoop();
        EXPECT_TRUE(isFading) << mode;
        EXPECT_EQ(comingMode, kQuitMode) << mode;
        GameLoop();
        EXPECT_EQ(requestedMode, kQuitMode) << mode;
        GameLoop();
        EXPECT_EQ(currentMode, kQuitMode) << mode;
    }
}

} // namespace
