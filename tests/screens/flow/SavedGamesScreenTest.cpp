// The save-game and load-game screens in the started program: names proposed in series, games saved, listed with
// their details, refused when their scenario does not fit, deleted, loaded and resumed at their level, and a save
// into a folder that cannot be written.
#include "screens/LoadGameScreen.h"
#include "screens/SaveGameScreen.h"

#include "foundation/MResource.h"
#include "game/GameLoop.h"
#include "game/GameModeTable.h"
#include "interface/Interface.h"
#include "shell/GameControl.h"
#include "shell/GameGlobals.h"
#include "shell/General.h"
#include "shell/SavedGame.h"
#include "shell/SavedGameManager.h"
#include "shell/Scenario.h"
#include "shell/ScenarioLoading.h"

#include "StartedProgram.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace flowtest;
namespace fs = std::filesystem;

constexpr const char* kTestScenarioFileName = "Kestrova Test.kstv";

SavedGameManager& Saves()
{
    return *SavedGameManager::savedGameManager;
}

fs::path SavedGamesFile()
{
    return fs::path(std::getenv("XDG_CONFIG_HOME")) / "kestrova" / SavedGameManager::kDefaultFileName;
}

// The stored record at `index`, to be changed in place; its check value is made to fit again unless asked not to.
void ChangeRecord(uint32_t index, void (*change)(SavedGamePropertiesResource&), bool keepIntact = true)
{
    MResource* resource = Saves().GetResource(index);
    ASSERT_NE(resource, nullptr);
    auto* record = reinterpret_cast<SavedGamePropertiesResource*>(resource->GetResourceDataPointer());
    change(*record);
    if (keepIntact)
        record->checksum = SavedGameManager::ComputeChecksum(*record);
}

class SavedGames : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(EnterScreen(kMainMode));
        EmptyStore();
        lastGameNameUsed[0] = 0;
        General::general->ResetCheats();
        // The game's stage set-up belongs to the play screen: this one begins the game the way a resumed game
        // begins, at the level after the last one completed, and goes to the briefing.
        GameModeTable::SetNextStageSetUp([](int64_t) {
            const SavedGame& game = startingSavedGame;
            (void)GameControl::gameControl->BeginNewGame(game.GetResumeLevelIndex(), game.GetRecord().score,
                game.GetRecord().money, game.GetRecord().playTime);
            comingMode = kBriefingMode;
        });
    }
    void TearDown() override
    {
        GameModeTable::SetNextStageSetUp(nullptr);
        startFromSavedGame = false;
        startFromCachedGame = false;
        General::general->ResetCheats();
        EmptyStore();
        (void)DestroyScenarioData();
    }

    static void EmptyStore()
    {
        while (Saves().GetResourceCount() > 0)
            (void)Saves().DeleteSavedGame(0);
        (void)Saves().SaveSavedGamesFile();
    }

    // The demo in memory and a game of it cached as the briefing of level 2 has it: level 1 completed.
    static void CacheDemoGame(uint32_t score, double playTime)
    {
        ASSERT_TRUE(LoadScenarioAtOnce(kDefaultScenarioFileName));
        GameControl* control = GameControl::gameControl;
        ASSERT_TRUE(control->BeginNewGame(0, score, 500, playTime));
        ASSERT_TRUE(Saves().CacheGameInformation());
    }

    // The save screen entered from the briefing; the name it proposes.
    static std::string EnterSaveScreen()
    {
        EXPECT_TRUE(EnterScreen(kSaveGameMode));
        return GetEditItemText(4);
    }

    static void Save()
    {
        ClickControl(0);
        EXPECT_EQ(RunUntilModeChanges(), kBriefingMode);
    }

    static std::string GameName(uint32_t index)
    {
        SavedGame game;
        EXPECT_TRUE(Saves().GetSavedGame(index, &game));
        return game.GetName().Data();
    }
};

TEST(SaveGameNames, TheNextNameOfTheSeries)
{
    struct Case {
        const char* last;
        const char* next;
    };
    const Case cases[] = {
        {"", "Saved Game 1"},
        {"Saved game 1", "Saved game 2"},
        {"Saved game 9", "Saved game 10"},
        {"Run 007", "Run 8"},
        {"12", "13"},
        {"Alpha", "Alpha 1"},
        {"Alpha   ", "Alpha 1"},
        {"   ", "  1"},
        {"Wave 0999", "Wave 1000"},
        {"99999999999999999999", "100000000000000000000"},
    };
    for (const Case& c : cases) {
        char name[256];
        std::snprintf(name, sizeof(name), "%s", c.last);
        EXPECT_TRUE(IncrementGameName(name, sizeof(name))) << c.last;
        EXPECT_STREQ(name, c.next) << c.last;
    }
    // A name that would outgrow its field is proposed again as it is.
    std::string full(255, 'x');
    char name[256];
    std::snprintf(name, sizeof(name), "%s", full.c_str());
    EXPECT_FALSE(IncrementGameName(name, sizeof(name)));
    EXPECT_EQ(std::string(name), full);
}

TEST_F(SavedGames, TheSaveScreenProposesTheNextNameSavesUnderItAndCancelKeepsTheSeries)
{
    CacheDemoGame(1234, 125.7);
    // Nothing loaded or saved yet: the field's own default.
    EXPECT_EQ(EnterSaveScreen(), "Saved game 1");
    Save();
    ASSERT_EQ(Saves().GetResourceCount(), 1u);
    EXPECT_EQ(GameName(0), "Saved game 1");
    EXPECT_STREQ(lastGameNameUsed, "Saved game 1");
    EXPECT_TRUE(fs::exists(SavedGamesFile()));

    EXPECT_EQ(EnterSaveScreen(), "Saved game 2");
    ClickControl(1);
    EXPECT_EQ(RunUntilModeChanges(), kBriefingMode);
    EXPECT_STREQ(lastGameNameUsed, "Saved game 1") << "cancel undoes the proposal's step";
    EXPECT_EQ(Saves().GetResourceCount(), 1u);

    // The same name twice gives two games of that name.
    EXPECT_EQ(EnterSaveScreen(), "Saved game 2");
    SetEditItemText(4, "Saved game 1");
    Save();
    ASSERT_EQ(Saves().GetResourceCount(), 2u);
    EXPECT_EQ(GameName(1), "Saved game 1");

    // A name of blanks cannot be saved; a leading blank is kept.
    EnterSaveScreen();
    SetEditItemText(4, "   ");
    Tick();
    EXPECT_FALSE(GetDialogControlActive(0));
    SetEditItemText(4, " Dusk run");
    Tick();
    EXPECT_TRUE(GetDialogControlActive(0));
    Save();
    EXPECT_EQ(GameName(2), " Dusk run");
    EXPECT_EQ(EnterSaveScreen(), " Dusk run 1");
    ClickControl(1);
    EXPECT_EQ(RunUntilModeChanges(), kBriefingMode);
}

TEST_F(SavedGames, TheListShowsEachGamesDetailsAndWhetherItsScenarioFits)
{
    CacheDemoGame(1234, 125.7);
    for (const char* name : {"Intact", "Unavailable", "Renamed", "Changed", "Corrupt", "Cheated"})
        ASSERT_TRUE(Saves().SaveGameInformation(name));
    ChangeRecord(1, [](SavedGamePropertiesResource& r) { std::snprintf(r.scenarioFileName, 256, "Gone.kstv"); });
    ChangeRecord(2, [](SavedGamePropertiesResource& r) { std::snprintf(r.scenarioName, 256, "Another war"); });
    ChangeRecord(3, [](SavedGamePropertiesResource& r) { r.scenarioFingerprint ^= 1u; });
    ChangeRecord(4, [](SavedGamePropertiesResource& r) { r.score = 999999; }, false);
    ChangeRecord(5, [](SavedGamePropertiesResource& r) { r.cheatUsed = 1; });

    ASSERT_TRUE(EnterScreen(kLoadGameMode));
    const DialogListItem& list = GetLoadGameScreenList();
    ASSERT_EQ(list.numberItems, 6);
    EXPECT_STREQ(list.items[0], "Intact        [Kestrova Demo]");
    EXPECT_EQ(list.selection, 5) << "the last row is selected";

    struct Case {
        int32_t row;
        const char* status;
        bool loadActive;
        bool loadVisible;
        bool loadAnyway;
        bool indicator;
    };
    const Case cases[] = {
        {0, "", true, true, false, false},
        {1, "This scenario file is unavailable !", false, true, false, true},
        {2, "The scenario name does not match !", false, true, false, true},
        {3, "The scenario may be incompatible !", false, false, true, true},
        {4, "", true, true, false, false},
        {5, "", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(SetDialogListSelection(6, c.row));
        Tick();
        ASSERT_TRUE(LoadGameScreenShowsDetails());
        EXPECT_STREQ(GetLoadGameScreenStatus(), c.status);
        EXPECT_EQ(GetDialogControlActive(0), c.loadActive);
        EXPECT_EQ(controls[0].visible != 0, c.loadVisible);
        EXPECT_EQ(GetDialogControlActive(28), c.loadAnyway);
        EXPECT_EQ(controls[28].visible != 0, c.loadAnyway);
        EXPECT_EQ(controls[11].visible != 0, c.indicator);
    }

    ASSERT_TRUE(SetDialogListSelection(6, 0));
    Tick();
    EXPECT_STREQ(GetLoadGameScreenDetail(0), "Intact");
    EXPECT_STREQ(GetLoadGameScreenDetail(1), "Kestrova Demo");
    EXPECT_TRUE(std::regex_match(GetLoadGameScreenDetail(2), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d)")))
        << GetLoadGameScreenDetail(2);
    EXPECT_STREQ(GetLoadGameScreenDetail(3), "The game information is intact.");
    EXPECT_STREQ(GetLoadGameScreenDetail(5), "1234");
    EXPECT_STREQ(GetLoadGameScreenDetail(6), "2") << "level 1 completed: the game goes on with level 2";
    EXPECT_STREQ(GetLoadGameScreenDetail(9), "2:05");
    ASSERT_TRUE(SetDialogListSelection(6, 4));
    Tick();
    EXPECT_STREQ(GetLoadGameScreenDetail(3), "The game information is corrupt !");
    ASSERT_TRUE(SetDialogListSelection(6, 5));
    Tick();
    EXPECT_STREQ(GetLoadGameScreenDetail(0), "Cheated [played with special settings]");

    // The hint under the delete control shows only while the pointer is over it.
    const ControlBounds& remove = controls[2].bounds;
    MouseUp((remove.left + remove.right) / 2, (remove.top + remove.bottom) / 2);
    Tick();
    EXPECT_NE(controls[27].visible, 0);
    MouseUp(1, 1);
    Tick();
    EXPECT_EQ(controls[27].visible, 0);

    // A corrupt game is not started: back to the main screen.
    ASSERT_TRUE(SetDialogListSelection(6, 4));
    Tick();
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
    EXPECT_FALSE(startFromSavedGame);
}

TEST_F(SavedGames, DeletingAGameRewritesTheFileAndSelectsTheLastRowAgain)
{
    CacheDemoGame(10, 1.0);
    for (const char* name : {"First", "Second", "Third"})
        ASSERT_TRUE(Saves().SaveGameInformation(name));
    ASSERT_TRUE(EnterScreen(kLoadGameMode));
    ASSERT_TRUE(SetDialogListSelection(6, 1));
    Tick();
    ClickControl(2);
    EXPECT_EQ(currentMode, kLoadGameMode);
    ASSERT_EQ(Saves().GetResourceCount(), 2u);
    EXPECT_EQ(GameName(0), "First");
    EXPECT_EQ(GameName(1), "Third");
    EXPECT_EQ(GetLoadGameScreenList().numberItems, 2);
    EXPECT_EQ(GetLoadGameScreenList().selection, 1);
    // The file holds what the list shows.
    ASSERT_TRUE(Saves().ReadSavedGamesFile());
    EXPECT_EQ(Saves().GetResourceCount(), 2u);
    ClickControl(2);
    ClickControl(2);
    EXPECT_EQ(GetLoadGameScreenList().numberItems, 0);
    EXPECT_FALSE(GetDialogControlActive(0));
    EXPECT_FALSE(GetDialogControlActive(2));
    EXPECT_FALSE(LoadGameScreenShowsDetails());
    EXPECT_FALSE(fs::exists(SavedGamesFile())) << "no game left, no file";
    ClickControl(1);
    EXPECT_EQ(RunUntilModeChanges(), kMainMode);
}

TEST_F(SavedGames, LoadingAGameResumesItAtTheLevelAfterTheLastOneCompleted)
{
    CacheDemoGame(4321, 300.0);
    ASSERT_TRUE(Saves().SaveGameInformation("Campaign"));
    // Another scenario in memory: it is freed and the loading screen loads the game's own.
    ASSERT_TRUE(LoadScenarioAtOnce(kTestScenarioFileName));
    ASSERT_TRUE(EnterScreen(kLoadGameMode));
    Tick();
    ClickControl(0);
    ASSERT_TRUE(isFading);
    EXPECT_FALSE(scenarioLoaded);
    EXPECT_EQ(scenarioIndex, ScenarioListIndex(kDefaultScenarioFileName));
    EXPECT_TRUE(startFromSavedGame);
    EXPECT_TRUE(startFromCachedGame);
    EXPECT_STREQ(lastGameNameUsed, "Campaign");
    const uint32_t cachedScore = Saves().GetCachedRecord().score;
    EXPECT_EQ(cachedScore, 4321u);
    EXPECT_EQ(RunUntilModeChanges(), kLoadingMode);
    EXPECT_EQ(RunUntilModeChanges(100000), kBriefingMode);
    EXPECT_EQ(Scenario::scenario->name, "Kestrova Demo");
    EXPECT_EQ(GameControl::gameControl->currentLevel, 1);
    EXPECT_EQ(GameControl::gameControl->score, 4321u);

    // With the game's own scenario in memory the game begins at once.
    ASSERT_TRUE(EnterScreen(kLoadGameMode));
    Tick();
    ClickControl(0);
    EXPECT_TRUE(scenarioLoaded);
    EXPECT_EQ(comingMode, kBriefingMode);
    EXPECT_EQ(RunUntilModeChanges(), kBriefingMode);
    EXPECT_EQ(GameControl::gameControl->currentLevel, 1);
    // The save screen then proposes the next name of the loaded game's series.
    EXPECT_EQ(EnterSaveScreen(), "Campaign 1");
}

// While it lives the thread may not write where the folder's mode forbids it, as root too.
class WritesAsTheModeSays {
public:
    WritesAsTheModeSays()
    {
        header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header, saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        changed = syscall(SYS_capset, &header, lowered) == 0;
    }
    ~WritesAsTheModeSays()
    {
        if (changed)
            (void)syscall(SYS_capset, &header, saved);
    }
    WritesAsTheModeSays(const WritesAsTheModeSays&) = delete;
    WritesAsTheModeSays& operator=(const WritesAsTheModeSays&) = delete;

private:
    __user_cap_header_struct header {};
    __user_cap_data_struct saved[2] {};
    bool changed = false;
};

TEST_F(SavedGames, ASaveIntoAFolderThatCannotBeWrittenKeepsTheOldFileAndTellsThePlayer)
{
    CacheDemoGame(77, 5.0);
    ASSERT_TRUE(Saves().SaveGameInformation("Kept"));
    const std::vector<uint8_t> before = testsupport::ReadWholeFile(SavedGamesFile());
    ASSERT_FALSE(before.empty());
    const fs::path folder = SavedGamesFile().parent_path();
    ASSERT_TRUE(EnterScreen(kSaveGameMode));
    {
        WritesAsTheModeSays asTheModeSays;
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        ClickControl(0);
        fs::permissions(folder, fs::perms::owner_all);
    }
    EXPECT_EQ(currentMode, kSaveGameMode);
    EXPECT_FALSE(isFading) << "the screen stays, so the player may try again or cancel";
    EXPECT_STRNE(GetSaveGameScreenMessage(), "");
    EXPECT_EQ(testsupport::ReadWholeFile(SavedGamesFile()), before);
    ASSERT_EQ(Saves().GetResourceCount(), 1u) << "the game the file does not hold is not listed";
    EXPECT_STREQ(lastGameNameUsed, "") << "nothing was saved under the proposed name";

    // Once the folder can be written again the same click saves.
    ClickControl(0);
    EXPECT_EQ(RunUntilModeChanges(), kBriefingMode);
    EXPECT_EQ(Saves().GetResourceCount(), 2u);
    EXPECT_STREQ(GetSaveGameScreenMessage(), "");
}

} // namespace
