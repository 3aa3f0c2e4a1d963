// The scenario selection screen in the started program: its rows, choosing a scenario, going back, and the row
// texts.
#include "screens/ScenarioSelectScreen.h"

#include "audio/Music.h"
#include "display/SpriteManager.h"
#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/AvailableScenario.h"
#include "shell/ScenarioLoading.h"

#include "LogCapture.h"
#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace flowtest;

// The cancel-key case sends the escape character together with this key code.
constexpr uint8_t kEscapeCharacter = 27;
constexpr uint32_t kEscapeKeyCode = 53;

class ScenarioSelection : public testing::Test {
protected:
    // Each test begins with no scenario loaded and no index chosen, so scenarioIndex stays −1
    // unless a row is picked.
    void SetUp() override
    {
        ASSERT_TRUE(StartProgram());
        (void)DestroyScenarioData();
        scenarioIndex = -1;
    }
    // Freeing the scenario here keeps the next test from finding one already in memory.
    void TearDown() override { (void)DestroyScenarioData(); }

    // The scenario rows are consecutive controls starting at kFirstScenarioRowControl.
    static int16_t Row(int32_t row) { return static_cast<int16_t>(kFirstScenarioRowControl + row); }
};

TEST_F(ScenarioSelection, EachRowShowsItsScenarioAndOnlyPlayableAllowedOnesCanBeChosen)
{
    // Listed by name: a file that is no container, the demo (the default), the test scenario.
    OwnScenarios own({kDefaultScenarioFileName, "Kestrova Test.kstv"}, {{"Broken.kstv", {1, 2, 3, 4}}});
    // Two real files plus one four-byte file that is not a container make three listed scenarios.
    ASSERT_EQ(numberScenarios, 3u);
    ASSERT_TRUE(EnterScreen(kScenarioSelectMode));

    struct Case {
        const char* text;
        bool active;
    };
    const Case rows[] = {
        {"Unknown    (Broken)    [unplayable]    [not allowed]", false},
        {"Kestrova Demo    (Kestrova Demo)    [default]", true},
        {"Kestrova Test Range    (Kestrova Test)", true},
    };
    // Rows past the three listed keep the text "No scenario" and stay hidden and inactive.
    for (int32_t row = 0; row < kScenarioRowCount; ++row) {
        const DialogControl& control = controls[Row(row)];
        if (row < 3) {
            EXPECT_STREQ(control.text, rows[row].text) << row;
            EXPECT_EQ(control.visible, 1) << row;
            EXPECT_EQ(control.active != 0, rows[row].active) << row;
        } else {
            EXPECT_STREQ(control.text, "No scenario") << row;
            EXPECT_EQ(control.visible, 0) << row;
            EXPECT_EQ(control.active, 0) << row;
        }
    }

    // The unplayable row cannot be clicked; the test scenario's row chooses it and returns to the main screen.
    ClickControl(Row(0));
    EXPECT_FALSE(isFading);
    // The music state is saved so the test can show that choosing a scenario does not restart the
    // song.
    const uint32_t songState = Music::music->GetState();
    ClickControl(Row(2));
    EXPECT_TRUE(isFading);
    // In name order the test scenario is row 2.
    EXPECT_EQ(scenarioIndex, 2);
    EXPECT_EQ(Music::music->GetState(), songState) << "the song keeps playing";
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
}

TEST_F(ScenarioSelection, ChoosingAScenarioFreesTheLoadedOneEvenTheSameButGoingBackKeepsIt)
{
    struct Case {
        const char* name;
        const char* chosen; // null: the back control; "" the cancel key
        bool loadedAfter;
    };
    const Case cases[] = {
        {"the loaded scenario", kDefaultScenarioFileName, false},
        {"the other scenario", "Kestrova Test.kstv", false},
        {"the back control", nullptr, true},
        {"the cancel key", "", true},
    };
    // Every case loads the demo first, so "loaded after" tells whether the screen freed it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadScenarioAtOnce(kDefaultScenarioFileName));
        const int32_t loadedIndex = scenarioIndex;
        ASSERT_TRUE(EnterScreen(kScenarioSelectMode));
        LogCapture log;
        // A null entry clicks the back control, an empty one types the escape key, and any other
        // entry clicks the row of that file.
        if (c.chosen == nullptr)
            ClickControl(kScenarioSelectBackControl);
        else if (c.chosen[0] == 0)
            TypeKey(kEscapeCharacter, kEscapeKeyCode);
        else
            ClickControl(static_cast<int16_t>(kFirstScenarioRowControl + ScenarioListIndex(c.chosen)));
        EXPECT_TRUE(isFading);
        EXPECT_EQ(RunUntilModeChanges(), kMainMode);
        EXPECT_EQ(scenarioLoaded, c.loadedAfter);
        // The deletion message is logged only when the scenario is freed. Its sprites stay in
        // range only when it is kept.
        EXPECT_EQ(log.Contains("All scenario resources successfully deleted."), !c.loadedAfter);
        EXPECT_EQ(SpriteManager::spriteManager->GetSpriteCountInRange(kScenarioSpriteFirstID, kScenarioSpriteLastID) > 0,
            c.loadedAfter);
        // A chosen file sets its own index, while back and cancel leave the index of the loaded
        // demo.
        EXPECT_EQ(scenarioIndex, c.chosen != nullptr && c.chosen[0] != 0 ? ScenarioListIndex(c.chosen) : loadedIndex);
    }
}

TEST_F(ScenarioSelection, WithoutScenarioFilesEveryRowIsHiddenAndOnlyTheBackControlLeads)
{
    // A folder holding only a text file lists no scenarios.
    OwnScenarios own({}, {{"Readme.txt", {'h', 'i'}}});
    ASSERT_EQ(numberScenarios, 0u);
    ASSERT_TRUE(EnterScreen(kScenarioSelectMode));
    for (int32_t row = 0; row < kScenarioRowCount; ++row) {
        EXPECT_EQ(controls[Row(row)].visible, 0) << row;
        EXPECT_EQ(controls[Row(row)].active, 0) << row;
    }
    EXPECT_EQ(controls[kScenarioSelectBackControl].visible, 1);
    ClickControl(kScenarioSelectBackControl);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_EQ(scenarioIndex, -1);
}

TEST(ScenarioRowText, StemsNameTheFileUpToItsLastExtension)
{
    struct Case {
        const char* fileName;
        const char* stem;
    };
    // Only the last extension is removed. A name that is nothing but an extension, or an empty
    // name, is kept as it is.
    const Case cases[] = {
        {"Kestrova Demo.kstv", "Kestrova Demo"},
        {"Twice.kstv.kstv", "Twice.kstv"},
        {"Inner.kstv.old", "Inner"},
        {"No extension", "No extension"},
        {".kstv", ".kstv"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char stem[256];
        ScenarioFileStem(c.fileName, stem, sizeof(stem));
        EXPECT_STREQ(stem, c.stem) << c.fileName;
    }
    // A stem that does not fit is cut and still terminated.
    char small[6];
    ScenarioFileStem("Campaign.kstv", small, sizeof(small));
    EXPECT_STREQ(small, "Campa");
}

TEST(ScenarioRowText, RowsCarryTheDefaultAndRefusalTagsAndNeverRunPastTheirBuffer)
{
    AvailableScenario scenario;
    scenario.fileName = "Desert.kstv";
    scenario.name = "Desert Storm";
    struct Case {
        bool isDefault;
        uint8_t playable;
        uint8_t allowed;
        const char* text;
    };
    // The stem goes in parentheses, and the tags follow in a fixed order (default, unplayable, not
    // allowed), each after four spaces.
    const Case cases[] = {
        {false, 1, 1, "Desert Storm    (Desert)"},
        {true, 1, 1, "Desert Storm    (Desert)    [default]"},
        {false, 0, 1, "Desert Storm    (Desert)    [nicht spielbar]"},
        {true, 0, 0, "Desert Storm    (Desert)    [default]    [nicht spielbar]    [gesperrt]"},
        {false, 1, 0, "Desert Storm    (Desert)    [gesperrt]"},
    };
    for (const Case& c : cases) {
        scenario.playable = c.playable;
        scenario.allowed = c.allowed;
        char text[256];
        FormatScenarioRow(scenario, c.isDefault, "nicht spielbar", "gesperrt", text, sizeof(text));
        EXPECT_STREQ(text, c.text);
    }

    // The longest name and stem the list can hold: the row is cut at 255 characters.
    const std::string longName(255, 'n');
    // A 255-character name fills 255 of the 256 bytes, so nothing after it fits and the row equals
    // the name.
    scenario.name = longName.c_str();
    scenario.fileName = (std::string(250, 'f') + ".kstv").c_str();
    char text[256];
    // Filling the buffer with 'x' shows that the formatter writes its own terminator.
    std::memset(text, 'x', sizeof(text));
    FormatScenarioRow(scenario, true, "unplayable", "not allowed", text, sizeof(text));
    EXPECT_EQ(std::strlen(text), 255u);
    EXPECT_EQ(std::string(text), longName);
}

} // namespace
