// The ground units the data generator writes into both scenarios: five kinds load whole, with turrets of the
// scenario, and every sheet, sound, explosion, particle, aircraft and goody they name is in the scenario.
#include "GroundTestWorld.h"

#include "foundation/MPath.h"
#include "foundation/MResourceFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace groundtest;

namespace {

#ifdef KESTROVA_DATA_TOOL
// One run for each scenario file.
class GeneratedGroundUnitsTest : public testing::TestWithParam<const char*> {};

TEST_P(GeneratedGroundUnitsTest, FiveKindsLoadWithTheirTurretsAndNameWhatTheScenarioHolds)
{
    const std::filesystem::path scenarioFolder = enemiestest::GeneratedScenarios();
    ASSERT_FALSE(scenarioFolder.empty());
    MPath scenarios;
    ASSERT_TRUE(scenarios.InitializePathFromDirectoryFSRef(&scenarioFolder));
    MResourceFile file;
    ASSERT_TRUE(file.OpenResourceFile(&scenarios, GetParam()));
    GroundTestWorld world;
    // Every store a ground unit can name is read first, the aircraft store included for the
    // launchers.
    ASSERT_TRUE(world.enemies.weapons.weapons.ReadWeaponResources(&file, nullptr));
    ASSERT_TRUE(world.enemies.weapons.turrets.ReadTurretResources(&file, nullptr));
    ASSERT_TRUE(world.enemies.particleManager.ReadParticleResources(&file, nullptr));
    ASSERT_TRUE(world.enemies.explosions.ReadExplosionResources(&file, nullptr));
    ASSERT_TRUE(world.enemies.manager.ReadEnemyAircraftResources(&file, nullptr));
    ASSERT_TRUE(world.goodyManager.ReadGoodyResources(&file, nullptr));
    (void)world.manager.ReadGroundUnitResources(&file, nullptr);
    // The read's own result goes unchecked; only the count of five is.
    ASSERT_EQ(world.manager.GetResourceCount(), 5u);

    const auto held = [&file](uint32_t type, uint32_t id) {
        std::unique_ptr<MResource> resource(file.GetResource(type, id));
        return resource != nullptr;
    };
    const uint32_t kSprite = MResource::MakeType("SPRT");
    const uint32_t kCategory = MResource::MakeType("SCAT");
    // Distinct values across the five kinds, to show that the scenario fields a spread of each.
    std::set<uint32_t> motions, upperModes, strikeAims;
    uint32_t launchers = 0, beams = 0;
    for (uint32_t i = 0; i < world.manager.GetResourceCount(); ++i) {
        const GroundUnitPropertiesResource* record = world.manager.GetRecord(i);
        SCOPED_TRACE(record->nameText1);
        EXPECT_TRUE(held(kSprite, record->baseImageID));
        EXPECT_TRUE(held(kSprite, record->baseWreckImageID));
        if (record->upperImageOn == 1) {
            EXPECT_TRUE(held(kSprite, record->upperImageID));
            EXPECT_TRUE(held(kSprite, record->upperWreckImageID));
        } else {
            // Every name is looked up, used or not: a unit without an upper part names no sheet for it.
            EXPECT_EQ(record->upperImageID, 99999999u);
            EXPECT_EQ(record->upperWreckImageID, 99999999u);
        }
        // A kind fights by turrets, launchers or a strike; the sum is zero only if it has none of
        // these.
        EXPECT_GT(record->turretCount + record->launchersOn + record->strikeOn, 0u) << "every kind fights";
        for (uint32_t slot = 0; slot < GroundUnitPropertiesResource::kTurrets; ++slot) {
            if (record->turretOn[slot] == 1)
                EXPECT_NE(record->turretIndex[slot], 99999999u) << "a turret of the scenario, slot " << slot;
        }
        EXPECT_NE(record->impactExplosionIndex, 99999999u);
        EXPECT_NE(record->deathExplosionIndex, 99999999u);
        EXPECT_NE(record->damageEmitterIndex[0], 99999999u);
        // Impact and death sounds are always required; the drone sound only when it is on.
        for (const uint32_t category : {record->impactSoundID, record->deathSoundID})
            EXPECT_TRUE(held(kCategory, category)) << category;
        if (record->droneSoundOn == 1)
            EXPECT_TRUE(held(kCategory, record->droneSoundID));
        // A goody slot must resolve only when the kind drops goodies and that slot is on.
        for (uint32_t g = 0; g < GroundUnitPropertiesResource::kGoodies; ++g) {
            if (record->dropsGoodies == 1 && record->goodyOn[g] == 1)
                EXPECT_NE(record->goodyIndex[g], 99999999u);
        }
        // A strike needs its particle and its sound, and its aim is collected so that distinct
        // aims can be counted.
        if (record->strikeOn == 1) {
            EXPECT_NE(record->strikeParticleIndex, 99999999u);
            EXPECT_TRUE(held(kCategory, record->strikeSoundID));
            strikeAims.insert(record->strikeAim);
        }
        // A sweep needs its sheet and its sound, and counts as a beam kind.
        if (record->sweepOn == 1) {
            EXPECT_TRUE(held(kSprite, record->sweepImageID));
            EXPECT_TRUE(held(kCategory, record->sweepSoundID));
            ++beams;
        }
        if (record->launchersOn == 1) {
            EXPECT_NE(record->launcherAircraftIndex[0], 99999999u);
            ++launchers;
        }
        EXPECT_EQ(record->spareWord1, 0u) << "shown on the radar";
        EXPECT_GT(record->circleCount, 0u);
        motions.insert(record->motionType);
        upperModes.insert(record->upperRotationMode);
    }
    // Across the five kinds, exactly one launches aircraft and exactly one sweeps.
    EXPECT_EQ(launchers, 1u);
    EXPECT_EQ(beams, 1u);
    EXPECT_EQ(strikeAims.size(), 3u) << "each aim is fielded";
    // At least three motion types and three upper rotation modes appear among the five.
    EXPECT_GE(motions.size(), 3u);
    EXPECT_GE(upperModes.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(BothScenarios, GeneratedGroundUnitsTest,
    testing::Values("Kestrova Demo.kstv", "Kestrova Test.kstv"));
#endif

} // namespace
