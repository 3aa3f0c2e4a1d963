// High-score tables in memory: ranking per game type, insertion, default tables and the scenario list.
#include "foundation/RandomNumber.h"
#include "shell/ScoreTableManager.h"

#include "../foundation/LogCapture.h"
#include "PreferencesFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Table = ScoreTablePropertiesResource;
// The answer from RankResult and InsertResult when a result does not enter the table.
constexpr uint32_t kNone = ScoreTableManager::kNotRanked;
constexpr uint32_t kCampaign = 0;
constexpr uint32_t kSurvival = 1;
constexpr uint32_t kTimedScore = 2;
constexpr uint32_t kTimedLevel = 3;

// Default places score 2000 - 100 * k with play time 0, so the last place holds 100.
Table DefaultTable()
{
    Table table;
    ScoreTableManager::InitializeDefaultScoreTable(&table, "Campaign.kstv", "The Campaign", 0, 0);
    return table;
}

// Place k holds score(k) and time(k).
Table FilledTable(const std::function<uint32_t(uint32_t)>& score, const std::function<float(uint32_t)>& time)
{
    // Only score and time are changed. Names, dates and photographs stay at their defaults.
    Table table = DefaultTable();
    for (uint32_t k = 0; k < 20; ++k) {
        table.places[k].score = score(k);
        table.places[k].playTime = time(k);
    }
    return table;
}

TEST(ScoreTableRules, EachGameTypeRanksByItsOwnOrder)
{
    const Table defaults = DefaultTable();
    // Rates 200, 190, ... 10 points per second.
    const Table rated = FilledTable([](uint32_t k) { return 2000 - 100 * k; }, [](uint32_t) { return 10.0f; });
    // Times 10, 20, ... 200 s.
    const Table timed = FilledTable([](uint32_t) { return 0u; }, [](uint32_t k) { return 10.0f * (k + 1); });
    // Three real times, then empty places.
    const Table partly =
        FilledTable([](uint32_t) { return 0u; }, [](uint32_t k) { return k < 3 ? 10.0f * (k + 1) : 0.0f; });
    // Every place under a second: still empty, but none slower than a result of 10 s.
    const Table shortTimes = FilledTable([](uint32_t) { return 0u; }, [](uint32_t) { return 0.5f; });
    // Each case gives a table, a game type and a result, and the place RankResult should answer.
    struct Case {
        const char* name;
        const Table* table;
        uint32_t gameType;
        uint32_t score;
        float time;
        uint32_t place;
    };
    // Timed score ranks by score / time. In rated, place k has (2000 - 100k) / 10, so 1550 / 10 =
    // 155 falls between 160 (k = 4) and 150 (k = 5) and takes place 5. 3000 / 20 = 150 ties place
    // 5 and goes below it to place 6. Timed level ranks lower times first: 55 s falls between 50
    // and 60 and takes place 5. In partly, 100 s is slower than the three real times and takes
    // empty place 3. shortTimes expects no place at all.
    const Case cases[] = {
        {"campaign: one above the last place enters last", &defaults, kCampaign, 101, 0.0f, 19},
        {"campaign: equal to the last place stays out", &defaults, kCampaign, 100, 0.0f, kNone},
        {"campaign: a new best", &defaults, kCampaign, 2001, 0.0f, 0},
        {"campaign: equal to the best goes below it", &defaults, kCampaign, 2000, 0.0f, 1},
        {"campaign: between two places", &defaults, kCampaign, 1950, 0.0f, 1},
        {"campaign: scores compare unsigned", &defaults, kCampaign, 0xFFFFFFFFu, 0.0f, 0},
        {"campaign: time plays no part", &defaults, kCampaign, 1850, 99999.0f, 2},
        {"survival ranks as campaign", &defaults, kSurvival, 1850, 0.0f, 2},
        {"an unknown game type ranks as campaign", &defaults, 7, 150, 0.0f, 19},
        {"timed score: every default place has rate 0", &defaults, kTimedScore, 10, 5.0f, 0},
        {"timed score: no time never enters", &defaults, kTimedScore, 5000, 0.0f, kNone},
        {"timed score: rate 0 does not beat rate 0", &defaults, kTimedScore, 0, 5.0f, kNone},
        {"timed score: a negative time never enters", &defaults, kTimedScore, 5000, -1.0f, kNone},
        {"timed score: between two rates", &rated, kTimedScore, 1550, 10.0f, 5},
        {"timed score: an equal rate goes below", &rated, kTimedScore, 1500, 10.0f, 6},
        {"timed score: the same rate from other numbers", &rated, kTimedScore, 3000, 20.0f, 6},
        {"timed score: below the last rate", &rated, kTimedScore, 50, 10.0f, kNone},
        {"timed score: equal to the last rate", &rated, kTimedScore, 100, 10.0f, kNone},
        {"timed level: the first result on a default table", &defaults, kTimedLevel, 0, 30.0f, 0},
        {"timed level: between two times", &timed, kTimedLevel, 0, 55.0f, 5},
        {"timed level: an equal time goes below", &timed, kTimedLevel, 0, 60.0f, 6},
        {"timed level: slower than the last place", &timed, kTimedLevel, 0, 250.0f, kNone},
        {"timed level: equal to the last place", &timed, kTimedLevel, 0, 200.0f, kNone},
        {"timed level: among the real times", &partly, kTimedLevel, 0, 25.0f, 2},
        {"timed level: slower takes the first empty place", &partly, kTimedLevel, 0, 100.0f, 3},
        {"timed level: enters an empty table but finds no place", &shortTimes, kTimedLevel, 0, 10.0f, kNone},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // RankResult is static and reads only the table it is given, so the cases can share
        // tables.
        EXPECT_EQ(ScoreTableManager::RankResult(*testCase.table, testCase.gameType, testCase.score, testCase.time),
            testCase.place);
    }
}

TEST(ScoreTableRules, InsertingMovesThePlacesBelowDownAndDropsTheLast)
{
    Table table = DefaultTable();
    // Photographs on the last two places, to see which one leaves with each insertion.
    table.places[19].photographID = 20007;
    table.places[18].photographID = 20003;
    const Table before = table;
    const std::string longName(80, 'n');
    uint32_t dropped = 0;
    ASSERT_EQ(
        ScoreTableManager::InsertResult(&table, kCampaign, longName.c_str(), 5000, 12, 345.5f, 20011, &dropped), 0u);
    EXPECT_EQ(dropped, 20007u) << "the old last place left with its photograph";
    // The 80-character name is cut to 63 characters.
    EXPECT_EQ(std::string(table.places[0].pilotName), longName.substr(0, 63));
    EXPECT_EQ(+table.places[0].score, 5000u);
    EXPECT_EQ(+table.places[0].levelIndex, 12u);
    EXPECT_EQ(+table.places[0].playTime, 345.5f);
    EXPECT_EQ(+table.places[0].photographID, 20011u);
    // Insertion stamps the current date. The check only asks for a recent year.
    EXPECT_GE(+table.places[0].date.year, 2024);
    // Places 1 to 19 are the old places 0 to 18, unchanged.
    EXPECT_EQ(memcmp(&table.places[1], &before.places[0], sizeof(ScoreTablePlace) * 19), 0);

    // An equal result enters below the older one; a short name leaves the rest of its field clear.
    ASSERT_EQ(ScoreTableManager::InsertResult(&table, kCampaign, "Late", 5000, 1, 1.0f, 99999999, &dropped), 1u);
    EXPECT_EQ(dropped, 20003u);
    EXPECT_STREQ(table.places[0].pilotName, longName.substr(0, 63).c_str());
    EXPECT_STREQ(table.places[1].pilotName, "Late");
    const ScoreTablePlace& late = table.places[1];
    // "Late" uses bytes 0 to 4, including its terminator, and bytes 5 to 63 stay zero.
    EXPECT_TRUE(std::all_of(late.pilotName + 5, late.pilotName + 64, [](char c) { return c == 0; }));

    const Table full = table;
    // 100 does not beat the last place. dropped is set to the no-photograph value and the table is
    // untouched.
    EXPECT_EQ(ScoreTableManager::InsertResult(&table, kCampaign, "Nobody", 100, 0, 0.0f, 20099, &dropped), kNone);
    EXPECT_EQ(dropped, 99999999u);
    EXPECT_EQ(memcmp(&table, &full, sizeof(table)), 0) << "a result that does not enter changes nothing";
}

// The default-name draw computed by hand: one generator step, then the integer part of state x 50 / 2^32.
std::vector<std::string> ExpectedNames(uint32_t seed)
{
    std::vector<std::string> names;
    for (int k = 0; k < 20; ++k) {
        // A linear step modulo 2^32. From seed 0 the first state is 32767, and 32767 * 50 / 2^32
        // truncates to 0, so the first name is defaultNames[0], "Morva".
        seed = seed * 1664525u + 32767u;
        names.emplace_back(ScoreTableManager::defaultNames[(static_cast<uint64_t>(seed) * 50 / 4294967296ull) % 50]);
    }
    return names;
}

TEST(ScoreTableRules, DefaultTablesHaveFallingScoresAndNamesFromTheSeededGenerator)
{
    for (const uint32_t seed : {0u, 12345u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        // The count check below expects exactly 20 draws right after this seed, one per place.
        RandomNumber::Seed(seed);
        Table table;
        // Game type and difficulty are only stored. Scores, times and photographs are the same for
        // every type.
        ScoreTableManager::InitializeDefaultScoreTable(&table, "Campaign.kstv", "The Campaign", kTimedLevel, 4);
        EXPECT_EQ(RandomNumber::numberCranks, 20u) << "one draw per place";
        const std::vector<std::string> expected = ExpectedNames(seed);
        for (uint32_t k = 0; k < 20; ++k) {
            const ScoreTablePlace& place = table.places[k];
            EXPECT_EQ(std::string(place.pilotName), expected[k]) << k;
            EXPECT_EQ(+place.score, 2000 - 100 * k);
            EXPECT_EQ(+place.levelIndex, 0u);
            EXPECT_EQ(+place.playTime, 0.0f);
            EXPECT_EQ(+place.photographID, 99999999u);
        }
        EXPECT_STREQ(table.scenarioFileName, "Campaign.kstv");
        EXPECT_STREQ(table.scenarioName, "The Campaign");
        EXPECT_EQ(+table.gameType, kTimedLevel);
        EXPECT_EQ(+table.difficulty, 4u);
        EXPECT_TRUE(table.header.IsValidFor(ScoreTablePropertiesResource::kType));
    }
    // All fifty names are there, the first 37 as given, none empty, none too long for a place.
    EXPECT_STREQ(ScoreTableManager::defaultNames[0], "Morva");
    EXPECT_STREQ(ScoreTableManager::defaultNames[36], "Monbot");
    for (const char* name : ScoreTableManager::defaultNames) {
        ASSERT_NE(name, nullptr);
        EXPECT_GT(strlen(name), 0u);
        EXPECT_LT(strlen(name), 64u);
    }
}

// Table descriptions in store order, which is ID order.
std::vector<std::string> Descriptions(const ScoreTableManager& manager)
{
    std::vector<std::string> names;
    for (uint32_t index = 0; index < manager.GetResourceCount(); ++index)
        names.emplace_back(manager.GetResource(index)->GetResourceDescription());
    return names;
}

// The store's tests keep the program's own score-table singleton in place around the managers they make.
class ScoreTableStore : public testing::Test {
protected:
    PreferencesFolder preferences;
};

TEST_F(ScoreTableStore, AScenarioGetsItsTwentyTablesOnceAndAFullStoreRefusesMore)
{
    LogCapture log;
    ScoreTableManager manager;
    ASSERT_TRUE(manager.Initialize());
    // A second Initialize fails and logs instead of resetting the store.
    EXPECT_FALSE(manager.Initialize());
    EXPECT_TRUE(log.Contains("ScoreTableManager object is already initialized."));
    // Table IDs are 1000 + gameType * 5 + difficulty. Index 7 is game type 1, difficulty 2, so its
    // description ends in "BC".
    ASSERT_TRUE(manager.CreateAllScoreTables("Campaign.kstv", "The Campaign"));
    ASSERT_EQ(manager.GetResourceCount(), 20u);
    EXPECT_EQ(manager.GetResourceIDFromIndex(0), 1000u);
    EXPECT_EQ(manager.GetResourceIDFromIndex(19), 1019u);
    const std::vector<std::string> descriptions = Descriptions(manager);
    EXPECT_EQ(descriptions[0], "Campaign.kstv AA");
    EXPECT_EQ(descriptions[7], "Campaign.kstv BC") << "survival, medium";
    EXPECT_EQ(descriptions[19], "Campaign.kstv DE") << "timed level, diabolical";
    for (uint32_t gameType = 0; gameType < 4; ++gameType) {
        for (uint32_t difficulty = 0; difficulty < 5; ++difficulty) {
            const Table* table = manager.GetScoreTable(gameType * 5 + difficulty);
            EXPECT_EQ(+table->gameType, gameType);
            EXPECT_EQ(+table->difficulty, difficulty);
            EXPECT_TRUE(manager.ScoreTableExists("Campaign.kstv", gameType, difficulty));
        }
    }
    // File names compare case-sensitively, and game type 4 has no table.
    EXPECT_FALSE(manager.ScoreTableExists("campaign.kstv", 0, 0)) << "file names compare exactly";
    EXPECT_FALSE(manager.ScoreTableExists("Campaign.kstv", 4, 0));

    // Repeating the call creates nothing and logs once for each of the 20 existing tables.
    ASSERT_TRUE(manager.CreateAllScoreTables("Campaign.kstv", "The Campaign"));
    EXPECT_EQ(manager.GetResourceCount(), 20u);
    EXPECT_EQ(log.Count("Score table for \"Campaign.kstv\" already exists."), 20);

    // A name longer than a table keeps is still found again, and described by its first 36 characters.
    const std::string longName = std::string(300, 'L') + ".kstv";
    // A single table is created on demand, game type 1 and difficulty 1. Its description keeps 36
    // characters of the name plus " BB".
    ASSERT_NE(manager.GetScoreTableResource(longName.c_str(), "Long", 1, 1), nullptr);
    EXPECT_TRUE(log.Contains("Creating new score table for scenario"));
    EXPECT_EQ(Descriptions(manager).back(), std::string(36, 'L') + " BB");
    // The second request returns the same table, now at index 20, and creates none.
    EXPECT_EQ(manager.GetScoreTableResource(longName.c_str(), "Long", 1, 1), manager.GetScoreTable(20));
    EXPECT_EQ(manager.GetResourceCount(), 21u);

    // 21 tables plus four scenarios of 20 would make 101, but the count stops at 100.
    for (const char* name : {"B.kstv", "C.kstv", "D.kstv", "E.kstv"})
        ASSERT_TRUE(manager.CreateAllScoreTables(name, name));
    EXPECT_EQ(manager.GetResourceCount(), 100u);
    // With the store full, a new scenario's table is refused: the call returns null and logs.
    EXPECT_EQ(manager.GetScoreTableResource("F.kstv", "F", 0, 0), nullptr) << "the store holds 100 tables";
    EXPECT_TRUE(log.Contains("Could not add new score table resource to score table list."));
}

TEST_F(ScoreTableStore, TheScenarioListPagesThroughTheFilesThatHaveTablesAndWraps)
{
    ScoreTableManager manager;
    ASSERT_TRUE(manager.Initialize());
    // With no tables the list is empty, and both lookups return null.
    EXPECT_EQ(manager.GetFirstScenarioFileName("A.kstv"), nullptr);
    EXPECT_EQ(manager.GetNextScenarioFileName("A.kstv"), nullptr);
    for (const char* name : {"A.kstv", "B.kstv", "C.kstv"}) {
        (void)manager.CreateNewDefaultScoreTable(name, name, 0, 0);
        (void)manager.CreateNewDefaultScoreTable(name, name, 2, 3);
    }
    // Each scenario has two tables but is listed once, so there are three names.
    manager.IdentifyScenarios();
    EXPECT_EQ(manager.GetNumberScenarioFileNames(), 3u);
    EXPECT_STREQ(manager.GetFirstScenarioFileName("B.kstv"), "B.kstv");
    // An unknown name or null starts the list at its first entry.
    EXPECT_STREQ(manager.GetFirstScenarioFileName("Missing.kstv"), "A.kstv");
    EXPECT_STREQ(manager.GetFirstScenarioFileName(nullptr), "A.kstv");
    EXPECT_STREQ(manager.GetNextScenarioFileName("A.kstv"), "B.kstv");
    // The list wraps from the last name back to the first.
    EXPECT_STREQ(manager.GetNextScenarioFileName("C.kstv"), "A.kstv");
    const char* unknown = "Missing.kstv";
    // An unknown name is handed back unchanged, as the same pointer.
    EXPECT_EQ(manager.GetNextScenarioFileName(unknown), unknown);
    // The list is collected on demand: a table made later shows up only when the list is collected again.
    (void)manager.CreateNewDefaultScoreTable("D.kstv", "D", 0, 0);
    // D.kstv has a table but is not in the list until IdentifyScenarios collects it again.
    EXPECT_STREQ(manager.GetNextScenarioFileName("C.kstv"), "A.kstv");
    manager.IdentifyScenarios();
    EXPECT_STREQ(manager.GetNextScenarioFileName("C.kstv"), "D.kstv");
}

} // namespace
