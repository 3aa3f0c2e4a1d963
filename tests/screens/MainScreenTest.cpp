// The main screen's panels, code words and layout, and the menu screen protocol with the stand-in screens.
#include "screens/MainScreen.h"
#include "screens/MenuScreen.h"

#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/SavedGameManager.h"
#include "shell/ScenarioLoading.h"

#include "../foundation/LogCapture.h"
#include "ScreensTestEnvironment.h"

#include "foundation/MEventStructure.h"
#include "foundation/MResource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

using Phase = MainScreenPhase;

// Each case reads as: in phase `from`, pressing `control` leads to phase `to`. For example, the
// game panel control opens kGame from kNone, closes it from kGame or kGameAndSettings, and
// switches kInformation over to kGame. In kGameTypeChoice it leaves the phase as it is, and only
// the close control leaves that phase. The settings control does nothing from kNone.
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

// Collects the indices, among the first kMainScreenControlCount controls, whose control passes
// `test`. Callers pass captureless lambdas, which convert to this plain function pointer.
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
    // Visible and inactive sets are control indices. For example, with the default scenario
    // unplayable, control 0 stays visible but goes inactive in kNone. With one playable scenario,
    // or none, control 7 does the same in the game panels.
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
        // Every control starts visible and active, so the two sets show only what
        // MainScreenSetControls hides or switches off, and nothing is left over from the previous
        // case.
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
    // Puts the shared globals back to their defaults for the tests that follow.
    numberControls = 0;
    scenarioAvailable = false;
    numberAvailableScenarios = 0;
    controlVisibilityPhase = Phase::kNone;
}

class CodeWordTest : public testing::Test {
protected:
    // Resetting on both SetUp and TearDown keeps the shared buffer and flags from leaking between
    // tests, whatever order they run in.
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
    // Feeds the characters one at a time and keeps only the last result, so a word counts as
    // recognised on the character that completes it.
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
    // A word may follow other characters, as the leading "xx" shows. One character short ("dorny
    // quilpe") recognises nothing and keeps the whole buffer.
    const Case cases[] = {
        {"xxdorny quilpet", MainScreenWord::kKeyCheats, false, kMainMode, ""},
        {"tok su wirf", MainScreenWord::kWinScreen, true, kWinMode, ""},
        {"gravelpush", MainScreenWord::kNameEntry, true, kNameEntryMode, ""},
        {"plovik", MainScreenWord::kPlovik, true, kCheatMode, ""},
        {"vaske", MainScreenWord::kVaske, false, kMainMode, ""},
        {"dorny quilpe", MainScreenWord::kNone, false, kMainMode, "dorny quilpe"},
    };
    for (const Case& c : cases) {
        Reset();
        // A nonzero score makes the name entry word's reset of it to 0 visible.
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

TEST_F(CodeWordTest, AfterEveryWordTheNextWordIsFoundAndVaskeTurnsEveryCheatOff)
{
    // Every cheat setting is made nonzero first, so that vaske's clearing of each one can be seen.
    General& settings = *General::general;
    settings.anyCheatActive = true;
    settings.shieldCheat = 2;
    settings.weaponLevelCheat = 7;
    settings.cheatSwitch3 = true;
    for (const char* first : {"plovik", "vaske", "dorny quilpet", "tok su wirf"}) {
        Reset();
        Type(first);
        // The key cheat word turns the switch over each time, so after "dorny quilpet" as the
        // first word it would otherwise flip back off.
        keyCheatsActive = false;
        EXPECT_EQ(Type("dorny quilpet"), MainScreenWord::kKeyCheats) << "after " << first;
        EXPECT_TRUE(keyCheatsActive) << "after " << first;
    }
    Reset();
    keyCheatsActive = true;
    EXPECT_EQ(Type("vaske"), MainScreenWord::kVaske);
    EXPECT_FALSE(keyCheatsActive);
    EXPECT_FALSE(settings.anyCheatActive);
    EXPECT_EQ(settings.shieldCheat, 0u);
    EXPECT_EQ(settings.weaponLevelCheat, 0u);
    EXPECT_FALSE(settings.cheatSwitch3);
    EXPECT_FALSE(isFading) << "the cheats go without leaving the screen";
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
    // Sixteen characters are kept whole. The seventeenth, "q", drops the first eight, leaving
    // "ijklmnop" plus "q".
    Type("abcdefghijklmnop");
    EXPECT_STREQ(inputString, "abcdefghijklmnop");
    Type("q");
    EXPECT_STREQ(inputString, "ijklmnopq");
    // A word split by the trimming is still found once typed out.
    Reset();
    // The 14 leading characters make the buffer overflow at the "k" of "tok", in the middle of the
    // word.
    Type("12345678901234tok su wirf");
    EXPECT_EQ(comingMode, kWinMode);
}

// The controls that start a game: the play control's rule, the four game types and resuming the latest game.
class MainScreenChoiceTest : public testing::Test {
protected:
    static SavedGameManager& Saves() { return *SavedGameManager::savedGameManager; }
    void SetUp() override
    {
        // Reset runs before the save manager is initialised, and only the first test of the
        // fixture initialises it.
        Reset();
        if (!Saves().IsInitialized())
            ASSERT_TRUE(Saves().Initialize(SavedGameManager::kDefaultFileName));
    }
    void TearDown() override
    {
        // The saved games a test added are removed, so each test starts with no stored game; the
        // resume test's first step relies on this.
        Reset();
        (void)Saves().DeleteResources(0, 0xFFFFFFFF);
    }
    static void Reset()
    {
        isFading = false;
        comingMode = kMainMode;
        scenarioLoaded = false;
        forceLevelSelection = false;
        startFromSavedGame = false;
        startFromCachedGame = false;
        lastGameNameUsed[0] = 0;
        controlVisibilityPhase = Phase::kGame;
        // The phase and game type start at values no control leaves behind, so the tests can see
        // each control change them.
        General::general->gameType = General::kTimedLevel;
        GameModeTable::SetNextStageSetUp(nullptr);
        stageLevel = -1;
    }
    // The next stage as the game would choose it for a scenario in memory: the briefing of the level asked for.
    static void NextStage(int64_t startLevel)
    {
        // Installed as the next stage hook. stageLevel stays at -1 unless the code under test
        // calls it.
        stageLevel = startLevel;
        comingMode = kBriefingMode;
    }
    static MEventStructure Event(uint32_t type, uint32_t button = 0, uint32_t modifier = 0)
    {
        MEventStructure event;
        event.type = type;
        event.mouseButton = button;
        event.modifier = modifier;
        return event;
    }
    // Builds a properties record with the manager's initial values and adds it under `id` and
    // `name`, kept in sorted order.
    static void AddSavedGame(uint32_t id, const char* name)
    {
        SavedGamePropertiesResource record {};
        ASSERT_TRUE(Saves().InitializeSavedGameResource(&record));
        auto* resource = new MResource;
        ASSERT_TRUE(resource->CreateResource(SavedGamePropertiesResource::kType, id, name, sizeof(record),
            reinterpret_cast<const uint8_t*>(&record)));
        ASSERT_TRUE(Saves().AddResourceSorted(resource));
    }

    static inline int64_t stageLevel = -1;
};

TEST_F(MainScreenChoiceTest, PlayStartsACampaignAtOnceOnlyForAKeyOrAPlainFirstButtonClick)
{
    using E = MEventStructure;
    struct Case {
        const char* name;
        MEventStructure event;
        bool campaignAtOnce;
    };
    // Only a key press or release, or a mouse up of button 1 with no modifier, starts the campaign
    // at once. Modifier 4 or 16, button 2, a mouse down or no event opens the game type choice
    // instead.
    const Case cases[] = {
        {"a key press", Event(E::kKeyDown), true},
        {"a key release", Event(E::kKeyUp), true},
        {"a plain click", Event(E::kMouseUp, 1), true},
        {"a click with shift held", Event(E::kMouseUp, 1, 4), false},
        {"a click with option held", Event(E::kMouseUp, 1, 16), false},
        {"a click of the second button", Event(E::kMouseUp, 2), false},
        {"a press not yet released", Event(E::kMouseDown, 1), false},
        {"no event", Event(E::kNone), false},
    };
    for (const bool loaded : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (loaded ? ", scenario in memory" : ", no scenario in memory"));
            Reset();
            scenarioLoaded = loaded;
            GameModeTable::SetNextStageSetUp(NextStage);
            MainScreenActOnControl(kPlayControl, c.event);
            // With a scenario in memory, the hook sends play to the briefing of level 0. Without
            // one, the loading screen comes next and the hook is never called.
            if (c.campaignAtOnce) {
                EXPECT_TRUE(isFading);
                EXPECT_EQ(comingMode, loaded ? kBriefingMode : kLoadingMode);
                EXPECT_EQ(stageLevel, loaded ? 0 : -1);
                EXPECT_EQ(General::general->gameType, General::kCampaign);
                EXPECT_EQ(controlVisibilityPhase, Phase::kNone) << "the panels are closed for the next visit";
            } else {
                EXPECT_FALSE(isFading);
                EXPECT_EQ(controlVisibilityPhase, Phase::kGameTypeChoice);
                EXPECT_EQ(General::general->gameType, General::kTimedLevel);
            }
        }
    }
}

TEST_F(MainScreenChoiceTest, AGameTypeGoesToTheLevelSelectionThroughTheLoadingScreenWhenNeeded)
{
    for (const bool loaded : {false, true}) {
        // Types 0 to 3 sit on consecutive controls from kFirstGameTypeControl, and each sets
        // gameType to its own index.
        for (uint32_t type = 0; type < 4; ++type) {
            SCOPED_TRACE("game type " + std::to_string(type) + (loaded ? ", scenario in memory" : ""));
            Reset();
            scenarioLoaded = loaded;
            MainScreenActOnControl(static_cast<int16_t>(kFirstGameTypeControl + type), Event(MEventStructure::kMouseUp, 1));
            EXPECT_EQ(General::general->gameType, type);
            EXPECT_TRUE(isFading);
            EXPECT_EQ(comingMode, loaded ? kLevelSelectMode : kLoadingMode);
            // forceLevelSelection is set only when loading must come first, so the level selection
            // follows the loading screen.
            EXPECT_EQ(forceLevelSelection, !loaded) << "after loading, the level selection still comes first";
        }
    }
}

TEST_F(MainScreenChoiceTest, ResumeTakesTheAutomaticSaveElseTheLatestGameAndNothingWithoutOne)
{
    const MEventStructure click = Event(MEventStructure::kMouseUp, 1);
    MainScreenActOnControl(kResumeControl, click);
    EXPECT_FALSE(isFading) << "no stored game: nothing happens";
    EXPECT_FALSE(startFromSavedGame);

    // Of the two games, the one with the higher id, 1001, is taken as the latest. Its name becomes
    // both the last used and the last saved name.
    AddSavedGame(1000, "First flight");
    AddSavedGame(1001, "Second flight");
    MainScreenActOnControl(kResumeControl, click);
    EXPECT_STREQ(lastGameNameUsed, "Second flight");
    EXPECT_STREQ(lastGameNameSaved, "Second flight");
    EXPECT_TRUE(startFromSavedGame);
    EXPECT_TRUE(startFromCachedGame);
    EXPECT_TRUE(Saves().IsCacheValid());
    EXPECT_TRUE(isFading);
    EXPECT_EQ(comingMode, kLoadingMode);

    Reset();
    // Once the automatic save is present, it is taken before "Second flight". With a scenario in
    // memory it goes straight to the briefing through the hook.
    AddSavedGame(SavedGameManager::kAutoSaveID, "Auto saved game");
    scenarioLoaded = true;
    GameModeTable::SetNextStageSetUp(NextStage);
    MainScreenActOnControl(kResumeControl, click);
    EXPECT_STREQ(lastGameNameUsed, "Auto saved game");
    EXPECT_EQ(comingMode, kBriefingMode);
    EXPECT_EQ(stageLevel, 0);
}

TEST(MainScreenLayout, PlacesTheLogoAndGrowsTheCompanionPictureToFillTheHeight)
{
    // The sizes and scale are chosen so that every expected coordinate is exactly representable,
    // which lets EXPECT_EQ compare doubles directly.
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
    // The logo is centred horizontally: 1024 / 2 - 200 = 312.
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
    // With a top half-height of 400 on a 600-pixel display, the picture's centre is placed at 600
    // - 400 = 200, so its top edge meets the display's top.
    EXPECT_EQ(tall.vixTopY, 200.0);
    EXPECT_EQ(tall.vixBotY, -600.0);

    // A picture without height (a broken sheet) cannot hang the layout.
    sizes.vixTopHalfHeight = 0;
    sizes.vixBotHalfHeight = 0;
    // With both half-heights zero, the scale falls back to the given 1.0 instead of being derived
    // from the height.
    EXPECT_EQ(ComputeMainScreenLayout(sizes, 1.0).vixScale, 1.0);
}

class MenuProtocolTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test needs a current OpenGL context before the menu screens are installed. The
        // modes start at the main screen with no fade or quit pending.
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
        // Removes the installed screens so that later tests start with none.
        GameModeTable::ClearScreens();
        programQuitting = false;
        isFading = false;
    }
};

TEST_F(MenuProtocolTest, AModeWhoseScreenIsNotInstalledIsAnErrorThatGoesToTheMainScreen)
{
    LogCapture log;
    // Play is the one mode the menu screens leave to the game, which installs its own screen; here it has none.
    requestedMode = kPlayMode;
    // One pass of the loop is enough to report the missing screen and fall back to the main
    // screen.
    GameLoop();
    EXPECT_EQ(currentMode, kMainMode);
    EXPECT_TRUE(log.Contains("Error: the play screen is not installed; back to the main screen."));
}

TEST_F(MenuProtocolTest, AQuitIsTakenUpByWhateverScreenIsCurrent)
{
    for (const GameMode mode : {kMainMode, kCreditsMode}) {
        // SetUp runs again for the second mode, so it starts from the main screen with no fade or
        // quit left over from the first.
        SetUp();
        requestedMode = mode;
        // The first pass enters the mode. After the quit flag is set, the next pass makes the
        // current screen fade towards quit, the one after requests quit, and the last one enters
        // it.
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
