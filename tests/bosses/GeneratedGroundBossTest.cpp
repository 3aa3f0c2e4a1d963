// The ground boss the data generator writes into both scenarios: the fortress loads whole and everything it fights
// with is in the scenario.
#include "GroundBossTestWorld.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace groundbosstest;

namespace {

#ifdef KESTROVA_DATA_TOOL
// Runs once per scenario file named in the instantiation below.
class GeneratedGroundBossTest : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedGroundBossTest, TheFortressLoadsAndNamesWhatTheScenarioHolds)
{
    const std::filesystem::path scenarioFolder = enemiestest::GeneratedScenarios();
    ASSERT_FALSE(scenarioFolder.empty());
    MPath scenarios;
    ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&scenarios, GetParam()));
    GroundBossTestWorld world;
    enemiestest::EnemiesTestWorld& enemies = world.ground.enemies;
    // The tentacle and enemy aircraft reads may fail without stopping the test, as their results
    // are discarded. The other stores must load before the ground boss records so its references
    // can resolve.
    ASSERT_TRUE(enemies.weapons.weapons.ReadWeaponResources(&file, nullptr));
    ASSERT_TRUE(enemies.weapons.turrets.ReadTurretResources(&file, nullptr));
    (void)enemies.weapons.tentacles.ReadTentacleResources(&file, nullptr);
    ASSERT_TRUE(enemies.particleManager.ReadParticleResources(&file, nullptr));
    ASSERT_TRUE(enemies.explosions.ReadExplosionResources(&file, nullptr));
    (void)enemies.manager.ReadEnemyAircraftResources(&file, nullptr);
    ASSERT_TRUE(world.ground.goodyManager.ReadGoodyResources(&file, nullptr));
    (void)world.manager.ReadGroundBossResources(&file, nullptr);
    // The ground boss read's result is ignored; the single record in the store is checked instead.
    ASSERT_EQ(world.manager.GetResourceCount(), 1u);

    const auto held = [&file](uint32_t type, uint32_t id) {
        std::unique_ptr<MResource> resource(file.GetResource(type, id));
        return resource != nullptr;
    };
    const uint32_t kSprite = MResource::MakeType("SPRT");
    const uint32_t kCategory = MResource::MakeType("SCAT");
    const GroundBossPropertiesResource* record = world.manager.GetRecord(0);
    // All six image IDs must exist as SPRT resources in the file. Of the parts, only the first is
    // checked.
    for (const uint32_t image : {record->baseImageID, record->upperImageID, record->baseWreckImageID,
             record->upperWreckImageID, record->beamImageID, record->partImageID[0]})
        EXPECT_TRUE(held(kSprite, image)) << image;
    // Only lower bounds are checked, so a scenario may add turrets or tentacles.
    EXPECT_GE(record->turretCount, 4u);
    EXPECT_GE(record->tentacleCount, 2u);
    EXPECT_EQ(record->launchersOn, 1u);
    // The first launcher aircraft and the strike particle must resolve to real indices, not
    // 99999999.
    EXPECT_NE(record->launcherAircraftIndex[0], 99999999u);
    EXPECT_EQ(record->strikeParticleOn, 1u);
    EXPECT_NE(record->strikeParticleIndex, 99999999u);
    EXPECT_EQ(record->beamImageOn, 1u);
    EXPECT_EQ(record->finalExplosionOn, 1u) << "a dying phase, in which it steals the plane";
    EXPECT_EQ(record->stealsAircraft, 1u);
    EXPECT_EQ(record->spawnsBosses, 1u);
    EXPECT_EQ(record->spawnsSnakeBosses, 1u);
    EXPECT_EQ(record->awardsComponents, 1u);
    EXPECT_GT(record->circleCount, 0u);
    // Ten sound and pilot line IDs, each of which must be a SCAT category in the file.
    for (const uint32_t category : {record->droneSoundID, record->strikeSoundID, record->beamSoundID,
             record->dyingSoundID, record->stealSoundID, record->stealPlacardSoundID, record->startSoundID,
             record->pilot.arrivalID, record->pilot.tauntID, record->pilot.defeatID})
        EXPECT_TRUE(held(kCategory, category)) << category;
}

INSTANTIATE_TEST_SUITE_P(BothScenarios, GeneratedGroundBossTest,
    testing::Values("Kestrova Demo.kstv", "Kestrova Test.kstv"));
#endif

} // namespace
