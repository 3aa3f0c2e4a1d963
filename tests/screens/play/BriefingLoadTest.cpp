// The briefing of a scenario that keeps per-level resource lists: the demo's later levels load their own sheets
// behind the bar, every record store finds its references again in the order in which they name each other, and
// the helicopters the level brings are among the spotted enemies.
#include "screens/BriefingScreen.h"

#include "enemies/EnemyHelicopterManager.h"
#include "foundation/ResourceListManager.h"
#include "shell/GameControl.h"

#include "LogCapture.h"
#include "PlayProgram.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace playtest;

// The stores the second reference pass is seen to resolve, in the log's order: the source file of each traced
// reference step entered after the pass begins and before the briefing is set up.
std::vector<std::string> ResolvedStores(const std::string& log)
{
    std::vector<std::string> stores;
    std::istringstream lines(log);
    std::string line;
    bool inPass = false;
    while (std::getline(lines, line)) {
        if (line.find("Function Entry: UpdateLevelReferences()") != std::string::npos) {
            inPass = true;
            stores.clear();
            continue;
        }
        if (line.find("Function Entry: BriefingScreenSetUp()") != std::string::npos)
            inPass = false;
        if (!inPass
            || (line.find("Function Entry: UpdateExternalReferences()") == std::string::npos
                && line.find("Function Entry: UpdateImageReferences()") == std::string::npos))
            continue;
        const size_t end = line.find(".cpp");
        const size_t start = line.rfind('/', end);
        if (end != std::string::npos && start != std::string::npos)
            stores.push_back(line.substr(start + 1, end - start - 1));
    }
    return stores;
}

TEST(BriefingLoad, EachDemoLevelLoadsWhatItBringsAndListsItsHelicoptersAmongTheSpottedEnemies)
{
    struct Case {
        int32_t level;
        bool loads;          // the level's own sheets come behind the briefing's bar
        uint32_t helicopters; // helicopter types on the level's roster
    };
    const Case cases[] = {{0, false, 0}, {1, true, 1}, {2, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LogCapture log;
        ASSERT_TRUE(log.IsCapturing());
        ASSERT_TRUE(BeginGame(c.level));
        const ResourceListManager& lists = *ResourceListManager::resourceListManager;
        ASSERT_TRUE(lists.IsListLoaded()) << "the demo keeps per-level resource lists";
        for (int32_t level = 0; level <= c.level; ++level)
            EXPECT_TRUE(lists.levelLoaded[level]) << level;
        EXPECT_FALSE(briefing.incrementalLoadingRequired);
        EXPECT_EQ(log.Contains("The briefing loads"), c.loads);
        if (c.loads) {
            uint32_t listed = 0;
            for (int32_t level = 1; level <= c.level; ++level)
                listed += lists.GetNumberResourcesForLevel(static_cast<uint32_t>(level));
            EXPECT_GT(listed, 0u);
            EXPECT_EQ(briefing.incrementalNumberResources, listed);
            EXPECT_EQ(briefing.incrementalNumberLoaded, listed);
            // The helicopters' pictures came with the level, and their store found them.
            const EnemyHelicopterManager& store = *EnemyHelicopterManager::enemyHelicopterManager;
            for (uint32_t i = 0; i < c.helicopters; ++i)
                EXPECT_NE(store.GetImages(i).normal, nullptr) << i;
            const std::vector<std::string> expected = {"MusicTrackManager", "ParticleManager", "DebrisManager",
                "ExplosionManager", "CloudManager", "EnemyAircraftManager", "EnemyRogueManager",
                "EnemyHelicopterManager", "GroundUnitManager", "AirBarrierManager", "BossManager", "GroundBossManager",
                "SnakeBossManager", "GroundBossManager", "BossManager", "GroundBossManager", "GameLevelManager"};
            EXPECT_EQ(ResolvedStores(log.Text()), expected);
        }

        uint32_t helicopters = 0;
        for (uint32_t n = 0; n < briefing.numberSpottedEnemies; ++n) {
            const SpottedEnemy& enemy = briefing.spottedEnemies[n];
            EXPECT_NE(enemy.body, nullptr);
            EXPECT_STRNE(enemy.label, "") << n;
            if (enemy.kind != 0)
                continue;
            ++helicopters;
            EXPECT_NE(enemy.rotors[0], nullptr) << "its rotor spins over it";
            EXPECT_NE(enemy.rotorRate[0], 0.0);
        }
        EXPECT_EQ(helicopters, c.helicopters);
        EndGame();
    }
}

} // namespace
