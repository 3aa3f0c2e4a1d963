// The movie, credits, help and cheat screens in the started program: a level's movie played to its end and
// skipped, the credits page and its cursor, the help page from the program's texts, and every cheat switch set
// on the screen and read back by the game's settings.
#include "screens/CheatScreen.h"
#include "screens/CreditsScreen.h"
#include "screens/HelpScreen.h"
#include "screens/MovieScreen.h"

#include "display/GLMovie.h"
#include "display/TextRenderer.h"
#include "foundation/MEventQueue.h"
#include "game/GameLoop.h"
#include "interface/FlyingTextList.h"
#include "interface/Interface.h"
#include "screens/MenuScreen.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/ScenarioLoading.h"
#include "shell/UserInfo.h"

#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

namespace {

using namespace flowtest;

class MenuPages : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(EnterScreen(kMainMode));
    }
};

// The texts of the flying-text pool's active texts.
std::multiset<std::string> ActiveFlyingTexts()
{
    std::multiset<std::string> texts;
    FlyingTextList* list = FlyingTextList::flyingTextList;
    for (FlyingText* text = list->GetFirstActiveObject(); text != nullptr; text = list->GetNextActiveObject())
        texts.insert(text->text);
    return texts;
}

TEST_F(MenuPages, TheDemosFirstLevelOpensWithItsMoviePlayedToTheEndThenTheAfterMode)
{
    ASSERT_TRUE(LoadScenarioAtOnce(kDefaultScenarioFileName));
    GameControl* control = GameControl::gameControl;
    ASSERT_TRUE(control->BeginNewGame(0, 0, 0, 0.0));
    ASSERT_TRUE(control->gameLevel.startMoviePresent);
    ASSERT_TRUE(MovieScreenSetUp(control->gameLevel.startMovieName, kHelpMode));
    EXPECT_EQ(afterMovieMode, kHelpMode);
    requestedMode = kMovieMode;
    ASSERT_TRUE(TickUntil([] { return currentMode == kMovieMode; }, 10));
    // The movie lasts three seconds and fades out over one more before the screen leaves on its own.
    ASSERT_TRUE(TickUntil([] { return glMovie.done; }, 100000));
    EXPECT_GT(glMovie.MovieTime(), 2.9);
    EXPECT_FALSE(isFading) << "the screen waits for the movie's own fade";
    ASSERT_TRUE(TickUntil([] { return isFading; }, 100000));
    EXPECT_TRUE(glMovie.faded);
    EXPECT_EQ(RunUntilModeChanges(100000), kHelpMode);
    EXPECT_FALSE(glMovie.open) << "closed once the leaving fade is done";
    (void)DestroyScenarioData();
}

// The generated start-up movie opens as the timer's first start opens it, plays to its end and hands over to the
// main screen.
TEST_F(MenuPages, TheStartupMoviePlaysToItsEndThenTheMainScreen)
{
    ASSERT_TRUE(EnterScreen(kHelpMode));
    ASSERT_TRUE(MovieScreenSetUp(kStartupMovieName, kMainMode));
    requestedMode = kMovieMode;
    ASSERT_TRUE(TickUntil([] { return currentMode == kMovieMode; }, 10));
    ASSERT_TRUE(TickUntil([] { return glMovie.done; }, 100000));
    EXPECT_GT(glMovie.MovieTime(), 2.9) << "a few seconds of the carrier at sea";
    EXPECT_EQ(RunUntilModeChanges(100000), kMainMode);
    EXPECT_FALSE(glMovie.open);
}

TEST_F(MenuPages, AKeyOrAClickSkipsTheMovieAndAReleaseOrAMoveDoesNot)
{
    struct Case {
        const char* what;
        bool click;
    };
    for (const Case& c : {Case {"key", false}, Case {"click", true}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MovieScreenSetUp("Coastal Patrol.mov", kCreditsMode));
        // The movie's clock runs in real time: the test acts at once rather than wait for the screen to uncover.
        requestedMode = kMovieMode;
        Tick();
        ASSERT_EQ(currentMode, kMovieMode);
        MouseUp(5, 5);
        Tick();
        Tick();
        EXPECT_FALSE(isFading) << "a release does not skip";
        EXPECT_FALSE(glMovie.done);
        if (c.click) {
            MouseDown(5, 5);
            Tick();
        } else {
            TypeKey(' ', 49);
        }
        EXPECT_TRUE(isFading);
        EXPECT_EQ(comingMode, kCreditsMode);
        EXPECT_TRUE(glMovie.done) << "the movie fades with the screen";
        EXPECT_FALSE(glMovie.faded);
        EXPECT_EQ(RunUntilModeChanges(), kCreditsMode);
        EXPECT_FALSE(glMovie.open);
    }
}

TEST_F(MenuPages, AMovieThatCannotBeOpenedChangesNothing)
{
    afterMovieMode = kMainMode;
    EXPECT_FALSE(MovieScreenSetUp("No such movie.mov", kHelpMode));
    EXPECT_FALSE(MovieScreenSetUp("../Texts.kstv", kHelpMode)) << "only a plain name of the movies folder";
    EXPECT_EQ(afterMovieMode, kMainMode);
    EXPECT_FALSE(glMovie.open);
}

TEST_F(MenuPages, TheCreditsPageSpringsInWithEveryNameAndEachVisitStartsAFreshPage)
{
    ASSERT_TRUE(EnterScreen(kCreditsMode));
    std::multiset<std::string> texts = ActiveFlyingTexts();
    EXPECT_EQ(texts.size(), 40u);
    for (const char* expected : {"Executive Producers", "Special Thanks", "Ilse Marwood", "Lucia Amarante",
             "And you, for taking off with us"})
        EXPECT_EQ(texts.count(expected), 1u) << expected;

    // The first line waits twelve blinks, then the cursor sweeps it and walks on to the next line.
    const CreditsCursor& cursor = GetCreditsCursor();
    EXPECT_EQ(cursor.line, 0u);
    const double firstY = cursor.y;
    ASSERT_TRUE(TickUntil([&] { return cursor.phase == 1; }, 100000));
    EXPECT_TRUE(cursor.barFading);
    ASSERT_TRUE(TickUntil([&] { return cursor.line == 1; }, 100000));
    EXPECT_DOUBLE_EQ(cursor.y, firstY - CreditsCursor::kSpacing);
    EXPECT_EQ(cursor.phase, 0u);

    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    ASSERT_TRUE(EnterScreen(kCreditsMode));
    EXPECT_EQ(ActiveFlyingTexts().size(), 40u) << "nothing of the last visit remains";
    EXPECT_EQ(GetCreditsCursor().line, 0u);
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
}

TEST(CreditsCursorWalk, VisitsLinesZeroToTenWithTheTallLineAndNeverTheThanks)
{
    CreditsCursor cursor;
    cursor.Start(100.0, 700.0, 500.0, 0.0);
    const double step = 1.0 / 60.0;
    double now = 0.0;
    std::set<uint32_t> visited;
    double tallLineDown = 0.0;
    // Eleven lines of 1.4 s after a first wait of 2 s: the walk is back at line 0 within 20 s.
    bool wrapped = false;
    for (int frame = 0; frame < 20 * 60 && !wrapped; ++frame) {
        now += step;
        const uint32_t before = cursor.line;
        cursor.Advance(now, step);
        visited.insert(cursor.line);
        if (cursor.line == CreditsCursor::kTallLine)
            tallLineDown = cursor.downSize;
        wrapped = before == CreditsCursor::kLastLine && cursor.line == 0;
        if (cursor.line == 10)
            EXPECT_DOUBLE_EQ(cursor.y, 500.0 - 7.0 - 10 * 34.0 - 17.0);
    }
    EXPECT_TRUE(wrapped);
    EXPECT_EQ(visited.size(), 11u);
    EXPECT_EQ(visited.count(11), 0u);
    EXPECT_DOUBLE_EQ(tallLineDown, 34.0);
    EXPECT_DOUBLE_EQ(cursor.y, 500.0 - 7.0);
}

TEST_F(MenuPages, TheHelpPageShowsTheTwelveTipsInTheirTwoColours)
{
    ASSERT_TRUE(EnterScreen(kHelpMode));
    ASSERT_TRUE(HelpTextPresent());
    const TextRenderer* renderer = TextRenderer::textRenderer;
    const int32_t lines = renderer->GetLineCount(0);
    int32_t cyan = 0;
    int32_t blue = 0;
    int32_t empty = 0;
    for (int32_t line = 0; line < lines; ++line) {
        const TextRenderer::LineRecord* record = renderer->GetLine(0, line);
        ASSERT_NE(record, nullptr);
        if (record->text[0] == 0) {
            ++empty;
            continue;
        }
        ASSERT_TRUE(record->ownColor) << record->text;
        (record->blue == 1.0 && record->green == 1.0 ? cyan : blue) += 1;
    }
    EXPECT_EQ(empty, 11) << "an empty line between two tips";
    // A newcomer finds every key of the default keyboard set by the name the control-set screens give it, how to
    // land and refuel, that a fire key fires once a press unless the machine gun mode is on, and how the time
    // machine parts reach the carrier.
    std::string page;
    for (int32_t line = 0; line < lines; ++line)
        page += std::string(" ") + renderer->GetLine(0, line)->text;
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const UserKeyboardControlSet& keys = *UserInfo::userInfo->GetDefaultKeyboardControlSet();
    for (const ControlCommand command : {kPauseCommand, kTurnLeftCommand, kTurnRightCommand, kThrustCommand,
             kFirePrimaryCommand, kFireSecondaryCommand, kFireTertiaryCommand, kLoopCommand, kRollCommand,
             kAerobrakeCommand, kStrafeCommand}) {
        char name[64];
        ASSERT_TRUE(MEventQueue::ConvertKeyCharacterToName(keys.definitions[command].keyCharacter, name, sizeof name));
        const std::string key = std::strlen(name) == 1 ? std::string(" ") + name + " " : name;
        EXPECT_NE(lower(page).find(lower(key)), std::string::npos) << "command " << command << ": " << name;
    }
    for (const char* words : {"land", "refuel", "tap the key for each shot", "machine gun mode",
             "fires while its key is held", "push them to the carrier"})
        EXPECT_NE(lower(page).find(words), std::string::npos) << words;
    ControlRectangle area;
    GetDialogControlRectangle(4, &area);
    EXPECT_LE(lines * 16.0, area.top - area.bottom) << "the page fits its area";
    EXPECT_GE(cyan, 6);
    EXPECT_GE(blue, 6);
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
}

TEST_F(MenuPages, EveryCheatSwitchIsSetOnTheScreenAndReadBackByTheGame)
{
    General& settings = *General::general;
    settings.ResetCheats();
    CheatScreenNextMode(kMainMode);
    ASSERT_TRUE(EnterScreen(kCheatMode));
    // Normal play shows the first choice of every group and no check box.
    for (const int16_t on : {6, 11, 16, 20, 24, 33})
        EXPECT_EQ(GetDialogControlState(on), kControlOn) << on;
    for (const int16_t off : {7, 8, 9, 14, 25, 31, 36, 37, 38, 39, 40})
        EXPECT_EQ(GetDialogControlState(off), kControlOff) << off;

    for (const int16_t control : {7, 9, 13, 14, 18, 22, 27, 35, 36, 37, 38, 39, 40})
        ClickControl(control);
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_EQ(settings.shieldCheat, 1u);
    EXPECT_TRUE(settings.shieldRegenerationCheat);
    EXPECT_EQ(settings.fuelCheat, 2u);
    EXPECT_TRUE(settings.fastRefuelCheat);
    EXPECT_EQ(settings.weaponDamageCheat, 2u);
    EXPECT_EQ(settings.cheatValue1, 2u);
    EXPECT_EQ(settings.weaponLevelCheat, 3u);
    EXPECT_EQ(settings.cheatValue2, 2u);
    EXPECT_TRUE(settings.cheatSwitch1);
    EXPECT_TRUE(settings.unlockAllAircraftCheat);
    EXPECT_TRUE(settings.cheatSwitch2);
    EXPECT_TRUE(settings.cheatSwitch3);
    EXPECT_TRUE(settings.cheatSwitch4);
    EXPECT_TRUE(settings.anyCheatActive);

    // The next visit shows them; a second set of choices replaces them.
    ASSERT_TRUE(EnterScreen(kCheatMode));
    for (const int16_t on : {7, 9, 13, 14, 18, 22, 27, 35, 36, 40})
        EXPECT_EQ(GetDialogControlState(on), kControlOn) << on;
    EXPECT_EQ(GetDialogControlState(6), kControlOff);
    for (const int16_t control : {8, 12, 17, 21, 31, 34, 9, 37})
        ClickControl(control);
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_EQ(settings.shieldCheat, 2u);
    EXPECT_FALSE(settings.shieldRegenerationCheat);
    EXPECT_EQ(settings.fuelCheat, 1u);
    EXPECT_EQ(settings.weaponDamageCheat, 1u);
    EXPECT_EQ(settings.cheatValue1, 1u);
    EXPECT_EQ(settings.weaponLevelCheat, 7u);
    EXPECT_EQ(settings.cheatValue2, 1u);
    EXPECT_FALSE(settings.unlockAllAircraftCheat);

    // Reset shows normal play at once and stays; confirming it clears every setting and the cheat mark.
    ASSERT_TRUE(EnterScreen(kCheatMode));
    ClickControl(1);
    EXPECT_EQ(currentMode, kCheatMode);
    EXPECT_FALSE(isFading);
    for (const int16_t on : {6, 11, 16, 20, 24, 33})
        EXPECT_EQ(GetDialogControlState(on), kControlOn) << on;
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_EQ(settings.shieldCheat, 0u);
    EXPECT_EQ(settings.weaponLevelCheat, 0u);
    EXPECT_FALSE(settings.cheatSwitch4);
    EXPECT_FALSE(settings.anyCheatActive) << "normal play confirmed is no cheat";
}

TEST_F(MenuPages, TheCheatScreenReturnsToTheModeItWasGivenAndAQuitKeepsTheSettings)
{
    General& settings = *General::general;
    settings.ResetCheats();
    settings.weaponLevelCheat = 3;
    CheatScreenNextMode(kHelpMode);
    ASSERT_TRUE(EnterScreen(kCheatMode));
    EXPECT_EQ(GetDialogControlState(27), kControlOn);
    ClickControl(8);
    programQuitting = true;
    EXPECT_EQ(RunUntilModeChanges(), kQuitMode);
    EXPECT_EQ(settings.shieldCheat, 0u) << "a quit writes nothing";
    ASSERT_TRUE(ResumeAfterQuit());

    ASSERT_TRUE(EnterScreen(kCheatMode));
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kHelpMode);
    EXPECT_EQ(settings.weaponLevelCheat, 3u) << "confirmed unchanged, written back as it was";
    CheatScreenNextMode(kMainMode);
    settings.ResetCheats();
}

} // namespace
