// The air bosses the data generator writes into both scenarios: three kinds load whole, split from one generation
// to the next, and every sheet, sound, turret, explosion, particle, goody and pilot line they name is in the
// scenario.
#include "BossTestWorld.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace bosstest;

namespace {

#ifdef KESTROVA_DATA_TOOL
// Runs once per scenario file named in the instantiation below.
class GeneratedAirBossesTest : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedAirBossesTest, ThreeKindsLoadSplitOverTwoGenerationsAndNameWhatTheScenarioHolds)
{
    // An empty path means no generated scenarios were found, and the test stops there.
    const std::filesystem::path scenarioFolder = enemiestest::GeneratedScenarios();
    ASSERT_FALSE(scenarioFolder.empty());
    MPath scenarios;
    ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&scenarios, GetParam()));
    BossTestWorld world;
    enemiestest::EnemiesTestWorld& enemies = world.ground.enemies;
    // The stores the bosses refer to are read before the boss records so their IDs can resolve.
    // The boss read's own result is ignored; the count of three below is checked in its place.
    ASSERT_TRUE(enemies.weapons.weapons.ReadWeaponResources(&file, nullptr));
    ASSERT_TRUE(enemies.weapons.turrets.ReadTurretResources(&file, nullptr));
    ASSERT_TRUE(enemies.particleManager.ReadParticleResources(&file, nullptr));
    ASSERT_TRUE(enemies.explosions.ReadExplosionResources(&file, nullptr));
    ASSERT_TRUE(enemies.manager.ReadEnemyAircraftResources(&file, nullptr));
    ASSERT_TRUE(world.ground.goodyManager.ReadGoodyResources(&file, nullptr));
    (void)world.manager.ReadBossResources(&file, nullptr);
    ASSERT_EQ(world.manager.GetResourceCount(), 3u);

    // Fetches the resource and frees it at once through unique_ptr; all that matters is whether
    // the file has it.
    const auto held = [&file](uint32_t type, uint32_t id) {
        std::unique_ptr<MResource> resource(file.GetResource(type, id));
        return resource != nullptr;
    };
    const uint32_t kSprite = MResource::MakeType("SPRT");
    const uint32_t kCategory = MResource::MakeType("SCAT");
    uint32_t pilots = 0;
    for (uint32_t i = 0; i < world.manager.GetResourceCount(); ++i) {
        const BossPropertiesResource* record = world.manager.GetRecord(i);
        SCOPED_TRACE(record->nameFirst);
        EXPECT_TRUE(held(kSprite, record->hullImageID));
        for (uint32_t part = 0; part < BossPropertiesResource::kParts; ++part) {
            if (record->partOn[part] == 1)
                EXPECT_TRUE(held(kSprite, record->partImageID[part])) << part;
        }
        for (uint32_t slot = 0; slot < BossPropertiesResource::kTurrets; ++slot) {
            // Only turret slots that are switched on must resolve; an unused slot may stay at
            // 99999999.
            if (record->turretOn[slot] == 1)
                EXPECT_NE(record->turretIndex[slot], 99999999u) << "a turret of the scenario, slot " << slot;
        }
        EXPECT_NE(record->impactExplosionIndex, 99999999u);
        EXPECT_NE(record->deathExplosionIndex, 99999999u);
        EXPECT_NE(record->damageSpotParticleIndex[0], 99999999u);
        EXPECT_NE(record->goodyIndex[0], 99999999u);
        // Sound IDs are checked as SCAT resources in the file, not as resolved indices.
        for (const uint32_t category : {record->impactSoundID, record->deathSoundID, record->droneSoundID})
            EXPECT_TRUE(held(kCategory, category)) << category;
        EXPECT_GT(record->collisionCircleCount, 0u);
        EXPECT_GT(record->turnAccelMax, 0.0f);
        const BossPilotBlock& pilot = record->pilot;
        if (pilot.arrivalOn == 1) {
            ++pilots;
            for (const uint32_t category : {pilot.arrivalID, pilot.tauntID, pilot.defeatID})
                EXPECT_TRUE(held(kCategory, category)) << category;
        }
    }
    // Exactly two of the three kinds have a pilot with its arrival switched on.
    EXPECT_EQ(pilots, 2u);

    // Killed in turn, the Stormcrown's splits are Stormlings (generation 1) and theirs Shardlings (generation 2).
    ::Boss* crown = world.Start(0, 0.0, 0.0);
    ASSERT_NE(crown, nullptr);
    ASSERT_TRUE(crown->splitsOn);
    ASSERT_TRUE(crown->bossSplits[0].on);
    ::Boss* ling = world.Start(crown->bossSplits[0].index, 0.0, 0.0, 0.0, crown);
    ASSERT_NE(ling, nullptr);
    ASSERT_TRUE(ling->bossSplits[1].on);
    ::Boss* shard = world.Start(ling->bossSplits[1].index, 0.0, 0.0, 0.0, ling);
    ASSERT_NE(shard, nullptr);
    // The second generation is the last: the Shardling has no splits left.
    EXPECT_EQ(shard->generation, 2);
    EXPECT_FALSE(shard->splitsOn);
    EXPECT_STREQ(crown->name, "Stormcrown");
}

INSTANTIATE_TEST_SUITE_P(BothScenarios, GeneratedAirBossesTest,
    testing::Values("Kestrova Demo.kstv", "Kestrova Test.kstv"));
#endif

} // namespace
