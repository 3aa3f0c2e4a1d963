// The air barriers the data generator writes into both scenarios: two kinds load whole, and every sheet, sound,
// turret, explosion and goody they name is in the scenario.
#include "AirBarrierTestWorld.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"

#include <gtest/gtest.h>

#include <memory>

using namespace barriertest;

namespace {

#ifdef KESTROVA_DATA_TOOL
// One run for each scenario file, named by the parameter.
class GeneratedAirBarriersTest : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedAirBarriersTest, TwoKindsLoadAndNameWhatTheScenarioHolds)
{
    // The generator's output folder; an empty path means it was not found, and the test stops.
    const std::filesystem::path scenarioFolder = enemiestest::GeneratedScenarios();
    ASSERT_FALSE(scenarioFolder.empty());
    MPath scenarios;
    ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&scenarios, GetParam()));
    AirBarrierTestWorld world;
    enemiestest::EnemiesTestWorld& enemies = world.ground.enemies;
    // The stores a barrier names are read first, so its turret, explosion, emitter and goody
    // references can resolve.
    ASSERT_TRUE(enemies.weapons.weapons.ReadWeaponResources(&file, nullptr));
    ASSERT_TRUE(enemies.weapons.turrets.ReadTurretResources(&file, nullptr));
    ASSERT_TRUE(enemies.particleManager.ReadParticleResources(&file, nullptr));
    ASSERT_TRUE(enemies.explosions.ReadExplosionResources(&file, nullptr));
    ASSERT_TRUE(world.ground.goodyManager.ReadGoodyResources(&file, nullptr));
    (void)world.manager.ReadAirBarrierResources(&file, nullptr);
    // The read's own result goes unchecked; the record count is checked instead.
    ASSERT_EQ(world.manager.GetResourceCount(), 2u);

    // Tells whether the file holds a resource of this type and ID; the returned resource is freed
    // at once.
    const auto held = [&file](uint32_t type, uint32_t id) {
        std::unique_ptr<MResource> resource(file.GetResource(type, id));
        return resource != nullptr;
    };
    const uint32_t kSprite = MResource::MakeType("SPRT");
    const uint32_t kCategory = MResource::MakeType("SCAT");
    bool spins = false, glows = false;
    for (uint32_t i = 0; i < world.manager.GetResourceCount(); ++i) {
        const AirBarrierPropertiesResource* record = world.manager.GetRecord(i);
        SCOPED_TRACE(record->nameText1);
        // Each piece image as its on flag and sheet ID; only images that are switched on must be
        // in the file.
        const uint32_t images[][2] = {{record->hubImageOn, record->hubImageID},
            {record->segmentImageOn, record->segmentImageID}, {record->endCapImageOn, record->endCapImageID},
            {record->startCapImageOn, record->startCapImageID}};
        for (const auto& image : images) {
            if (image[0] == 1)
                EXPECT_TRUE(held(kSprite, image[1])) << image[1];
        }
        EXPECT_EQ(record->segmentImageOn, 1u);
        EXPECT_GT(record->segmentCount, 0u);
        for (uint32_t slot = 0; slot < AirBarrierPropertiesResource::kTurrets; ++slot) {
            if (record->turretOn[slot] == 1)
                EXPECT_NE(record->turretIndex[slot], 99999999u) << "a turret of the scenario, slot " << slot;
        }
        EXPECT_NE(record->impactExplosionIndex, 99999999u);
        EXPECT_NE(record->deathExplosionIndex, 99999999u);
        EXPECT_NE(record->damageEmitterIndex[0], 99999999u);
        // All three sound categories must be in the file, with no flag consulted.
        for (const uint32_t category : {record->impactSoundID, record->deathSoundID, record->droneSoundID})
            EXPECT_TRUE(held(kCategory, category)) << category;
        EXPECT_NE(record->goodyIndex[0], 99999999u);
        EXPECT_GT(record->circleCount, 0u);
        EXPECT_EQ(record->circlesVulnerable, 1u) << "every kind can be shot apart";
        // Across both records, at least one kind must spin and one must have glowing segments.
        spins |= record->rotates == 1;
        glows |= record->segmentsGlow == 1;
    }
    EXPECT_TRUE(spins);
    EXPECT_TRUE(glows);
}

INSTANTIATE_TEST_SUITE_P(BothScenarios, GeneratedAirBarriersTest,
    testing::Values("Kestrova Demo.kstv", "Kestrova Test.kstv"));
#endif

} // namespace
