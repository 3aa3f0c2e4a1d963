// The scores and name entry screens in the started program: a table paged through its game types,
// difficulties and scenario files, the row under the pointer with its photograph, and a finished game's result
// entered under a name, without a camera and with a photograph from a test camera, and then shown in its table.
#include "screens/NameEntryScreen.h"
#include "screens/ScoresScreen.h"
#include "shell/CoreImageEffects.h"
#include "shell/DigitalCamera.h"
#include "shell/Thumbnail.h"
#include "shell/ThumbnailManager.h"
#include "shell/UserInfo.h"

#include "game/GameLoop.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/Scenario.h"
#include "shell/ScenarioLoading.h"
#include "shell/ScoreTableManager.h"

#include "StartedProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace flowtest;

constexpr const char* kTestScenarioFileName = "Kestrova Test.kstv";

class Scores : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(LoadScenarioAtOnce(kDefaultScenarioFileName));
    }
    static void TearDownTestSuite() { (void)DestroyScenarioData(); }

    void SetUp() override
    {
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(scenarioLoaded);
        ASSERT_TRUE(EnterScreen(kMainMode));
        General::general->gameType = General::kCampaign;
        General::general->difficulty = 2;
        testingNameEntryScreen = false;
        // Each test starts from the default tables, no photograph stored, and no name entered yet in the run.
        (void)ScoreTableManager::scoreTableManager->DeleteResources(ScoreTableManager::kFirstID,
            ScoreTableManager::kLastID);
        (void)ThumbnailManager::thumbnailManager->DeleteResources(ScoreTableManager::kFirstPhotographID,
            ScoreTableManager::kLastPhotographID);
        ForgetNameEntered();
    }

    // The pointer resting on a row of the table: the frame that takes the event reads the pointer for the next.
    static void PointAt(int32_t x, int32_t y)
    {
        MouseUp(x, y);
        Tick();
        Tick();
    }
    static void PointAtRow(int32_t row) { PointAt(400, static_cast<int32_t>(gameAreaHeight - GetScoresScreenRowY(row))); }

    // A finished game whose result is `score` at level index 1 after 100 s.
    static void FinishGame(uint32_t score)
    {
        GameControl* control = GameControl::gameControl;
        control->score = score;
        control->currentLevel = 1;
        control->playTime = 100.0;
        control->levelTime = 0.0;
    }
};

TEST(ScoreResults, TheFourthColumnFollowsTheGameType)
{
    struct Case {
        uint32_t gameType;
        uint32_t score;
        float time;
        const char* shown;
    };
    const Case cases[] = {
        {0, 500, 10.0f, ""},
        {1, 500, 10.0f, ""},
        {2, 500, 8.0f, "62.5 pts/sec"},
        {2, 500, 0.0f, "-"},
        {3, 500, 42.25f, "42.2 sec"},
    };
    for (const Case& c : cases) {
        char text[64] = "unchanged";
        FormatScoreResult(text, sizeof(text), c.gameType, c.score, c.time);
        EXPECT_STREQ(text, c.shown) << c.gameType << " " << c.time;
    }
}

TEST(ScoreRows, ThePointerFindsTheRowWhoseBandHoldsIt)
{
    double rows[kScoreRows];
    for (int32_t row = 0; row < kScoreRows; ++row)
        rows[row] = 500.0 - 20.0 * row;
    EXPECT_EQ(ScoreRowAt(500.0, rows, 20.0), 0);
    EXPECT_EQ(ScoreRowAt(509.0, rows, 20.0), 0);
    EXPECT_EQ(ScoreRowAt(490.0, rows, 20.0), 1) << "on the border the later row";
    EXPECT_EQ(ScoreRowAt(260.0, rows, 20.0), 12);
    EXPECT_EQ(ScoreRowAt(511.0, rows, 20.0), -1);
    EXPECT_EQ(ScoreRowAt(100.0, rows, 20.0), -1);
}

TEST_F(Scores, TheTablePagesThroughGameTypesAndDifficultiesBothWays)
{
    ASSERT_TRUE(EnterScreen(kScoresMode));
    ScoresScreenView view = GetScoresScreenView();
    EXPECT_STREQ(view.scenarioFileName, kDefaultScenarioFileName);
    EXPECT_TRUE(view.hasTable);
    EXPECT_EQ(view.gameType, 0u);
    EXPECT_EQ(view.difficulty, 2u);
    EXPECT_STREQ(GetScoresScreenText(0, 0), "1");
    EXPECT_STREQ(GetScoresScreenText(19, 0), "20");
    EXPECT_STRNE(GetScoresScreenText(0, 1), "");
    EXPECT_STREQ(GetScoresScreenText(0, 3), "") << "campaign tables show no result column";
    EXPECT_EQ(std::string(GetEditItemText(14)).rfind("Kestrova Demo  - ", 0), 0u) << GetEditItemText(14);

    struct Step {
        int16_t control;
        uint32_t gameType;
        uint32_t difficulty;
    };
    const Step steps[] = {
        {5, 3, 2},  // down from campaign wraps to timed level
        {7, 0, 2},  // up from timed level wraps to campaign
        {7, 1, 2},
        {10, 1, 3},
        {10, 1, 4},
        {10, 1, 0}, // up from diabolical wraps to trivial
        {8, 1, 4},  // and down again
        {8, 1, 3},
    };
    for (const Step& step : steps) {
        ClickControl(step.control);
        view = GetScoresScreenView();
        EXPECT_EQ(view.gameType, step.gameType) << step.control;
        EXPECT_EQ(view.difficulty, step.difficulty) << step.control;
        EXPECT_TRUE(view.hasTable);
    }
    const std::string title = GetEditItemText(14);
    EXPECT_NE(title.find(General::general->gameTypeNames[1]), std::string::npos) << title;
    EXPECT_NE(title.find(General::general->difficultyNames[3]), std::string::npos) << title;
    // Paging restarts the rows' fade from the top.
    EXPECT_EQ(currentMode, kScoresMode);
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
}

TEST_F(Scores, TheNextFileControlShowsOnlyWithTablesOfSeveralScenarioFiles)
{
    ScoreTableManager* scores = ScoreTableManager::scoreTableManager;
    scores->IdentifyScenarios();
    const bool severalAlready = scores->GetNumberScenarioFileNames() > 1;
    ASSERT_TRUE(EnterScreen(kScoresMode));
    if (!severalAlready) {
        EXPECT_EQ(controls[4].visible, 0);
        EXPECT_FALSE(GetDialogControlActive(4));
    }
    (void)scores->CreateAllScoreTables(kTestScenarioFileName, "Kestrova Test Range");
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);

    ASSERT_TRUE(EnterScreen(kScoresMode));
    EXPECT_NE(controls[4].visible, 0);
    ASSERT_TRUE(GetDialogControlActive(4));
    std::string seen = GetScoresScreenView().scenarioFileName;
    bool reachedTest = false;
    for (uint32_t page = 0; page < scores->GetNumberScenarioFileNames(); ++page) {
        ClickControl(4);
        const std::string now = GetScoresScreenView().scenarioFileName;
        EXPECT_NE(now, seen);
        reachedTest = reachedTest || now == kTestScenarioFileName;
        seen = now;
    }
    EXPECT_TRUE(reachedTest);
    EXPECT_STREQ(GetScoresScreenView().scenarioFileName, kDefaultScenarioFileName) << "after the last, the first";
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
}

TEST_F(Scores, AResultIsEnteredUnderItsNameWithoutACameraAndShownInItsTable)
{
    FinishGame(50000);
    requestedMode = kNameEntryMode;
    ASSERT_TRUE(EnterScreen(kNameEntryMode));
    const NameEntryScreenView view = GetNameEntryScreenView();
    EXPECT_EQ(view.pilotRank, 0);
    EXPECT_TRUE(view.pictureAllowed);
    EXPECT_FALSE(view.cameraRuns);
    // The dialog without the camera's controls; the take-picture control hidden and inactive.
    EXPECT_LT(numberControls, 17);
    EXPECT_EQ(controls[14].visible, 0);
    EXPECT_FALSE(GetDialogControlActive(14));
    EXPECT_STREQ(GetEditItemText(6), UserInfo::userInfo->GetUserName());
    EXPECT_STREQ(GetEditItemText(8), "50000");
    EXPECT_STREQ(GetEditItemText(10), "2");
    EXPECT_STREQ(GetEditItemText(12), "100.0");

    // Taking a picture does nothing without a camera; a name of blanks cannot be entered.
    ClickControl(14);
    EXPECT_FALSE(GetNameEntryScreenView().pictureAvailable);
    SetEditItemText(6, "   ");
    Tick();
    EXPECT_FALSE(GetDialogControlActive(0));
    // The blanks a fire key still hammered as the game ended types around the name are not entered.
    SetEditItemText(6, "Tess Harrow    ");
    Tick();
    ASSERT_TRUE(GetDialogControlActive(0));
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kScoresMode);
    ASSERT_TRUE(TickUntil([] { return currentMode == kScoresMode && !isFading; }));
    // The entry is on disk at once, not only when the program ends.
    std::ifstream file(std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "kestrova" / ScoreTableManager::kFileName,
        std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("Tess Harrow"), std::string::npos) << "the scores file holds the new entry";

    EXPECT_STREQ(GetScoresScreenView().scenarioFileName, kDefaultScenarioFileName);
    EXPECT_EQ(GetScoresScreenView().gameType, 0u);
    EXPECT_EQ(GetScoresScreenView().difficulty, 2u);
    EXPECT_STREQ(GetScoresScreenText(0, 1), "Tess Harrow");
    EXPECT_STREQ(GetScoresScreenText(0, 2), "50000 points");
    EXPECT_STREQ(GetScoresScreenText(0, 4), "Level 2");
    // Without a photograph the row shows none.
    PointAtRow(0);
    EXPECT_EQ(GetScoresScreenView().rowOver, 0);
    EXPECT_FALSE(GetScoresScreenView().showsPicture);
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);

    // The next result is proposed the last name; a place below the fifth allows no picture.
    FinishGame(0);
    const uint32_t rank = ScoreTableManager::scoreTableManager->GetScoreRank(0, 1, 100.0f);
    requestedMode = kNameEntryMode;
    ASSERT_TRUE(EnterScreen(kNameEntryMode));
    EXPECT_STREQ(GetEditItemText(6), "Tess Harrow");
    EXPECT_EQ(GetNameEntryScreenView().pilotRank, static_cast<int32_t>(rank));
    EXPECT_FALSE(GetNameEntryScreenView().pictureAllowed);
    ClickControl(1);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
}

// With a camera the live picture shows in the chosen mood until the one photograph of the visit is taken; the
// result is entered with that photograph, and the camera is off once the screen is left.
TEST_F(Scores, AResultIsEnteredWithAPhotographTakenInAMoodFromTheCamera)
{
    // Still colour bars: every frame is the same, so the picture can be compared with the frame in its mood.
    DigitalCamera::SetTestSource("lavfi", "smptebars=size=640x480:rate=30");
    struct CameraOff {
        ~CameraOff()
        {
            (void)DigitalCamera::digitalCamera->StopSequenceGrabber();
            DigitalCamera::SetTestSource("", "");
        }
    } cameraOff;
    CoreImageEffects::coreImageEffects->SetFilterIndex(0);
    CoreImageEffects::coreImageEffects->SetFilterIntensity(0.2);
    const auto frame = [] {
        const uint8_t* bytes = DigitalCamera::digitalCamera->GetFrame();
        return std::vector<uint8_t>(bytes, bytes + DigitalCamera::kFrameBytes);
    };
    const auto picture = [] { return GetNameEntryScreenView().picture->GetPixels(); };
    const auto photographIDs = [] {
        std::set<uint32_t> ids;
        for (uint32_t id = ThumbnailManager::kFirstScoreID; id <= ThumbnailManager::kLastScoreID; ++id)
            if (ThumbnailManager::thumbnailManager->ResourceExists(id))
                ids.insert(id);
        return ids;
    };
    const std::set<uint32_t> before = photographIDs();

    FinishGame(70000);
    requestedMode = kNameEntryMode;
    ASSERT_TRUE(EnterScreen(kNameEntryMode));
    ASSERT_TRUE(GetNameEntryScreenView().cameraRuns);
    EXPECT_GE(numberControls, 21) << "the dialog with the camera's mood and intensity controls";
    EXPECT_NE(controls[14].visible, 0);
    EXPECT_TRUE(GetDialogControlActive(14));
    EXPECT_TRUE(controls[19].state == kControlOn);
    EXPECT_FLOAT_EQ(CoreImageEffects::coreImageEffects->GetFilterIntensity(), 0.67f);

    // Mood 0 ("normal") shows the frame as it is; the next mood shows it happy at 2/3.
    const std::vector<uint8_t> black(DigitalCamera::kFrameBytes, 0);
    ASSERT_TRUE(TickUntil([&] { return frame() != black && picture() == frame(); }, 300));
    ClickControl(15);
    Tick();
    std::vector<uint8_t> happy = frame();
    CoreImageEffects::ApplyMood(1, 0.67f, happy.data(), DigitalCamera::kSide, DigitalCamera::kSide);
    ASSERT_NE(happy, frame());
    EXPECT_EQ(picture(), happy);
    ClickControl(17); // intensity 0
    Tick();
    std::vector<uint8_t> plain = frame();
    CoreImageEffects::ApplyMood(1, 0.0f, plain.data(), DigitalCamera::kSide, DigitalCamera::kSide);
    EXPECT_EQ(picture(), plain);
    ClickControl(20); // intensity 1
    Tick();

    // The press is taken in its frame; the next frame's start takes the picture.
    ClickControl(14);
    Tick();
    ASSERT_TRUE(GetNameEntryScreenView().pictureAvailable);
    const std::vector<uint8_t> taken = picture();
    std::vector<uint8_t> full = frame();
    CoreImageEffects::ApplyMood(1, 1.0f, full.data(), DigitalCamera::kSide, DigitalCamera::kSide);
    EXPECT_EQ(taken, full);
    for (const int16_t control : {14, 15, 16})
        EXPECT_FALSE(GetDialogControlActive(control)) << control;
    // The flash starts in the next frame and is over in about 0.27 s; the photograph stays as taken.
    Tick();
    EXPECT_TRUE(GetNameEntryScreenView().flashRuns);
    EXPECT_TRUE(TickUntil([] { return GetNameEntryScreenView().flashFaded; }, 40));
    EXPECT_FALSE(GetNameEntryScreenView().flashRuns);
    EXPECT_EQ(picture(), taken);

    SetEditItemText(6, "Ilse Marr");
    Tick();
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kScoresMode);
    EXPECT_FALSE(DigitalCamera::digitalCamera->SequenceGrabberExists());
    std::set<uint32_t> added = photographIDs();
    for (const uint32_t id : before)
        added.erase(id);
    ASSERT_EQ(added.size(), 1u);
    Thumbnail stored;
    ASSERT_TRUE(
        stored.InitializeFromResource(ThumbnailManager::thumbnailManager->GetResourceFromResourceID(*added.begin())));
    EXPECT_EQ(stored.GetPixels(), taken);
    ASSERT_TRUE(TickUntil([] { return currentMode == kScoresMode && !isFading; }));
    EXPECT_STREQ(GetScoresScreenText(0, 1), "Ilse Marr");
    PointAtRow(0);
    EXPECT_TRUE(GetScoresScreenView().showsPicture);
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    CoreImageEffects::coreImageEffects->SetFilterIndex(0);
}

TEST_F(Scores, TheRowUnderThePointerShowsItsPilotsPhotograph)
{
    Thumbnail photograph;
    ASSERT_TRUE(photograph.InitializeEmpty(Thumbnail::kFormatRGBA, 128, 128));
    FinishGame(90000);
    ASSERT_EQ(ScoreTableManager::scoreTableManager->AddScoreToTable("Pictured", 90000, 1, 100.0f, &photograph), 0u);
    ASSERT_TRUE(EnterScreen(kScoresMode));
    PointAtRow(0);
    EXPECT_EQ(GetScoresScreenView().rowOver, 0);
    EXPECT_TRUE(GetScoresScreenView().showsPicture);
    PointAtRow(12);
    EXPECT_EQ(GetScoresScreenView().rowOver, 12);
    EXPECT_FALSE(GetScoresScreenView().showsPicture);
    PointAt(5, 5);
    EXPECT_EQ(GetScoresScreenView().rowOver, -1);
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
}

TEST_F(Scores, TheTestModeShowsTheFirstPlaceEntersNothingAndEndsWithCancel)
{
    FinishGame(0);
    testingNameEntryScreen = true;
    ASSERT_TRUE(EnterScreen(kNameEntryMode));
    EXPECT_EQ(GetNameEntryScreenView().pilotRank, 0);
    SetEditItemText(6, "Tester");
    Tick();
    EXPECT_FALSE(GetDialogControlActive(0));
    ClickControl(0);
    EXPECT_EQ(currentMode, kNameEntryMode);
    EXPECT_FALSE(isFading);
    ClickControl(1);
    EXPECT_FALSE(testingNameEntryScreen);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    ASSERT_TRUE(EnterScreen(kScoresMode));
    for (int32_t row = 0; row < kScoreRows; ++row)
        EXPECT_STRNE(GetScoresScreenText(row, 1), "Tester");
}

} // namespace
